// Return typed in a field of one line presses the dialog's "Aceptar", as desktop dialogs do.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/fill_text_properties.h"
#include "dialogs/print_dialogs.h"
#include "page/admin_controls.h"

namespace {

using ui::testing::Click;
using ui::testing::OnDialog;
using ui::testing::TypeText;

TEST(DefaultButton, ReturnInAFieldOfOneLinePressesAceptar) {
  struct Case {
    const char* caption;
    int (*show)(ui::Window parent);
    int enabler;     // clicked first when the field is greyed until then; 0: none
    int filled;      // typed first so that "Aceptar" accepts; 0: none
    int field;       // where "12" and Return are typed
  };
  // Style 1 shows the fill text's "Poner coordenada Y".
  currentAdminStyle = 1;
  const Case cases[] = {
      {"Formato Papel", ShowPaperFormatDialog, 0, paper_format_ids::kPaperWidth, paper_format_ids::kPaperHeight},
      {"Propiedades Texto", ShowFillTextPropertiesDialog, fill_text_ids::kUseY, 0, fill_text_ids::kY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ui::testing::Begin();
    OnDialog(c.caption, [&c](ui::Window w) {
      if (c.enabler) Click(w, c.enabler);
      if (c.filled) TypeText(w, c.filled, "100");
      ui::SetFocus(ui::Item(w, c.field));
      TypeText(w, c.field, "12\r");
    });
    // A dialog still open once its action is done ends with -1.
    EXPECT_EQ(c.show(nullptr), ui::kOk);
    EXPECT_TRUE(ui::testing::Unexpected().empty());
    EXPECT_TRUE(ui::testing::MessagesShown().empty());
  }
}

}  // namespace
