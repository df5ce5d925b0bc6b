// Characters beyond 1252 typed into a dialog's fields become "?" when the dialog reads them; an
// accepted dialog says once which ones, a cancelled one says nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "objects/admin_controls_dialog.h"
#include "objects/aligned_text_dialog.h"
#include "objects/corner_marks_dialog.h"
#include "objects/insert_text.h"
#include "page/admin_controls.h"

namespace {

using ui::testing::Click;
using ui::testing::OnDialog;
using ui::testing::TypeText;

// Omega, the Chinese "middle" and o with double acute: none of them is in 1252.
constexpr const char* kOmegaAndMiddle =
    "No se pueden guardar estos caracteres: \xCE\xA9 \xE4\xB8\xAD\r\nSe han cambiado por \"?\" ...";
constexpr const char* kOmegaAndDoubleAcute =
    "No se pueden guardar estos caracteres: \xCE\xA9 \xC5\x91\r\nSe han cambiado por \"?\" ...";

TEST(CharactersLost, AnAcceptedDialogSaysOnceWhichCharactersItCouldNotKeep) {
  struct Case {
    const char* name;
    const char* caption;
    int (*show)(ui::Window parent);
    std::function<void(ui::Window)> act;
    const char* told;      // in UTF-8; nullptr: nothing
    const std::string* kept;
    std::string keptText;
  };
  using namespace corner_mark_ids;
  const Case cases[] = {
      // "Render" reads the caption and "Aceptar" takes it.
      {"corner marks", "Etiqueta esquinas", ShowCornerMarkDialog,
       [](ui::Window w) {
         TypeText(w, kText, u"\u03A9 foto \u4E2D\u03A9");
         Click(w, kRender);
         Click(w, kAceptar);
       },
       kOmegaAndMiddle, &cornerMarkText, "? foto ??"},
      // Read by "Renderizar" and again by "Aceptar".
      {"administrative control", "Objetos para impreso", ShowAdminControlDialog,
       [](ui::Window w) {
         TypeText(w, admin_dialog_ids::kText, u"\u03A9\u03A9 \u0151");
         Click(w, admin_dialog_ids::kRenderizar);
         Click(w, admin_dialog_ids::kAceptar);
       },
       kOmegaAndDoubleAcute, nullptr, ""},
      // Read at every key to count the characters typed.
      {"aligned text", "Insertar texto alineado", ShowAlignedTextDialog,
       [](ui::Window w) {
         TypeText(w, aligned_text_ids::kText, u"\u03A9a\r\n\u4E2D");
         TypeText(w, aligned_text_ids::kWidth, "30");
         TypeText(w, aligned_text_ids::kHeight, "30");
         Click(w, aligned_text_ids::kAceptar);
       },
       kOmegaAndMiddle, &alignedText, "?a ?"},
      // Rendered with them, then typed and rendered again without them.
      {"corner marks typed again", "Etiqueta esquinas", ShowCornerMarkDialog,
       [](ui::Window w) {
         TypeText(w, kText, u"\u03A9");
         Click(w, kRender);
         TypeText(w, kText, "Espa\xF1" "a \x80");
         Click(w, kRender);
         Click(w, kAceptar);
       },
       nullptr, &cornerMarkText, "Espa\xF1" "a \x80"},
      {"cancelled", "Texto a Insertar", ShowInsertTextDialog,
       [](ui::Window w) {
         TypeText(w, insert_text_ids::kText, u"\u03A9");
         Click(w, insert_text_ids::kCancelar);
       },
       nullptr, nullptr, ""},
      {"closed", "Texto a Insertar", ShowInsertTextDialog,
       [](ui::Window w) {
         TypeText(w, insert_text_ids::kText, u"\u03A9");
         ui::testing::CloseBox(w);
       },
       nullptr, nullptr, ""},
      {"every character kept", "Texto a Insertar", ShowInsertTextDialog,
       [](ui::Window w) {
         TypeText(w, insert_text_ids::kText, "Espa\xF1" "a \x80");
         Click(w, insert_text_ids::kAceptar);
       },
       nullptr, &insertTextBuffer, "Espa\xF1" "a \x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::testing::Begin();
    OnDialog(c.caption, c.act);
    c.show(nullptr);
    EXPECT_TRUE(ui::testing::Unexpected().empty());
    const auto& shown = ui::testing::MessagesShown();
    EXPECT_EQ(shown.size(), c.told ? 1u : 0u);
    if (c.told && shown.size() == 1) {
      EXPECT_EQ(shown[0].utf8, c.told);
      EXPECT_EQ(shown[0].title, "Vozurivudoz");
    }
    if (c.kept) {
      EXPECT_EQ(*c.kept, c.keptText);
    }
  }
  EXPECT_EQ(AdminPresetText(adminStylePresets[currentAdminStyle]), "?? ?");
}

}  // namespace
