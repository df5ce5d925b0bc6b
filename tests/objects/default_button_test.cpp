// Return typed in a field of one line presses the dialog's "Aceptar", as desktop dialogs do;
// in a field of several lines it starts a new line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "objects/admin_controls_dialog.h"
#include "objects/aligned_text_dialog.h"
#include "objects/arrow_dialog.h"
#include "objects/corner_marks_dialog.h"
#include "objects/image_size.h"
#include "objects/insert_text.h"
#include "objects/month_calendar_dialog.h"
#include "objects/shape_dialog.h"
#include "objects/text_properties.h"

namespace {

using ui::testing::Click;
using ui::testing::OnDialog;
using ui::testing::TypeText;

// One dialog run. The clicks in clickedFirst and the values in typedFirst prepare the dialog so
// that Aceptar would accept. Then Return is typed after 12 in field, and caption selects the
// dialog that OnDialog's script runs on.
struct Case {
  const char* caption;
  int (*show)(ui::Window parent);
  std::vector<int> clickedFirst;                       // what enables the field
  std::vector<std::pair<int, const char*>> typedFirst;  // what lets "Aceptar" accept
  int field;                                           // where Return is typed, after "12"
};

TEST(DefaultButton, ReturnInAFieldOfOneLinePressesAceptar) {
  const Case cases[] = {
      {"Etiqueta esquinas", ShowCornerMarkDialog, {}, {}, corner_mark_ids::kText},
      {"Objetos para impreso", ShowAdminControlDialog, {}, {}, admin_dialog_ids::kText},
      {"Objetos para impreso", ShowAdminControlDialog, {}, {}, admin_dialog_ids::kPen},
      {"Insertar cuadrados y circulos", ShowShapeDialog, {}, {{shape_ids::kWidthPx, "30"}}, shape_ids::kHeightPx},
      {"Insertar flechas", ShowArrowDialog, {}, {{arrow_ids::kLengthPx, "30"}}, arrow_ids::kHeadPx},
      {"Insertar texto alineado", ShowAlignedTextDialog, {}, {{aligned_text_ids::kText, "Hola"}, {aligned_text_ids::kHeight, "30"}},
       aligned_text_ids::kWidth},
      {"Configurador de mes", ShowMonthCalendarDialog, {}, {}, month_calendar_ids::kYear},
      {"Tama\xF1o Imagenes", ShowImageSizeDialog, {image_size_ids::kTrueSize}, {{image_size_ids::kWidth, "30"}},
       image_size_ids::kHeight},
      {"Propiedades Texto", ShowTextPropertiesDialog, {text_properties_ids::kAngleOn}, {},
       text_properties_ids::kAngle},
  };
  for (const Case& c : cases) {
    // The trace names the field as well as the caption, because the same dialog appears twice with
    // different fields.
    SCOPED_TRACE(std::string(c.caption) + " field " + std::to_string(c.field));
    ui::testing::Begin();
    OnDialog(c.caption, [&c](ui::Window w) {
      for (int id : c.clickedFirst) Click(w, id);
      for (const auto& [id, text] : c.typedFirst) TypeText(w, id, text);
      ui::SetFocus(ui::Item(w, c.field));
      // The 12 gives the field a valid value, so that pressing Aceptar ends in kOk rather than in
      // a message.
      TypeText(w, c.field, "12\r");
    });
    // A dialog still open once its action is done ends with -1.
    EXPECT_EQ(c.show(nullptr), ui::kOk);
    // Nothing unexpected and no message box: the Return reached Aceptar while the dialog's values
    // were valid.
    EXPECT_TRUE(ui::testing::Unexpected().empty());
    EXPECT_TRUE(ui::testing::MessagesShown().empty());
  }
}

TEST(DefaultButton, ReturnInAFieldOfSeveralLinesStartsANewLine) {
  // The flag is set inside the script, while the dialog is still running, because afterwards the
  // window no longer exists.
  bool stayedOpen = false;
  OnDialog("Texto a Insertar", [&](ui::Window w) {
    ui::SetFocus(ui::Item(w, insert_text_ids::kText));
    // The \r\n is a line break in a field of several lines, so the dialog must still be open and
    // not yet accepted.
    TypeText(w, insert_text_ids::kText, "uno\r\ndos");
    stayedOpen = ui::IsWindow(w) && insertTextAccepted == 0;
    Click(w, insert_text_ids::kAceptar);
  });
  EXPECT_EQ(ShowInsertTextDialog(nullptr), ui::kOk);
  EXPECT_TRUE(stayedOpen);
  // The text keeps its line break after Aceptar.
  EXPECT_EQ(insertTextBuffer, "uno\r\ndos");
}

}  // namespace
