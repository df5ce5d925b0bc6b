/*
 * Tests the dialog that edits the admin-control style presets and the code that turns the current
 * preset into a page object. The fixture resets the one-based preset table, the current style, the
 * font globals and the dialog flags before each test. Each test registers its script with OnDialog
 * by caption before Run opens the dialog, then checks the globals and the controls file
 * afterwards. The cases cover which fields each style greys, how Renderizar and Aceptar read the
 * fields, what Cancelar and the close box leave behind, and whether the insert path draws what the
 * painter later draws from the stored object.
 */
#include "objects/admin_controls_dialog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "dialogs/fill_text_properties.h"
#include "objects/colours.h"
#include "objects/text_properties.h"
#include "page/admin_controls.h"
#include "page/shared_helpers.h"
#include "platform/files/files.h"
#include "platform/files/testing/file_faults.h"
#include "tests/objects/dialog_test.h"
#include "tests/page/ink.h"
#include "tests/support/test_files.h"

namespace {

using ui::testing::Click;
using ui::testing::OnDialog;
using ui::testing::TypeText;

// Every scripted test matches the dialog by this exact caption.
constexpr const char* kCaption = "Objetos para impreso";
using namespace admin_dialog_ids;

class AdminDialogTest : public dialogtest::DialogTest {
 protected:
  AdminDialogTest() : DialogTest({&adminDialogOpen}, &adminPreviewBitmap) {}
  void SetUp() override {
    DialogTest::SetUp();
    // With the file deleted, a preset saved by an earlier test cannot carry into the next; tests
    // that need the file on disk write it with InitAdminStylePresets.
    files::DeleteFile(AdminControlsPath());
    // Slots 1 to kAdminStyleCount hold the presets, indexed by style number, so slot 0 is not
    // reset.
    for (int s = 1; s <= kAdminStyleCount; ++s) adminStylePresets[s] = DefaultAdminStylePreset(s);
    currentAdminStyle = 1;
    textFontName = workingTextFontName = "Arial";
    textFontSize = workingTextFontSize = 12;
    // -1 means nothing has been picked, so a swatch click then leaves the preset's colour at 0.
    pickedColour = -1;
    adminDialogOpen = 0;
    adminDialogAccepted = 0;
  }
  // As the insert handler opens it.
  static int Run() {
    // The painter test below shows that while this flag is 1, LoadAdminSettings leaves
    // currentAdminStyle alone.
    adminDialogOpen = 1;
    return ShowAdminControlDialog(nullptr);
  }
};

TEST_F(AdminDialogTest, EachStyleGreysTheFieldsItDoesNotUse) {
  // The columns of each string in rows follow this order.
  const int ids[] = {kText, kAreaWidth, kAreaHeight, kCellWidth, kPen, kCount, kSpacing, kLabelVisible, kRound, kJustified};
  // E enabled, - greyed, in the order of `ids`.
  const char* rows[] = {
      "EEEEE--E-E",   // 01 Etiqueta Celda Cerrada
      "EEEEE--E-E",   // 02 Etiqueta Celda Abierta
      "EEEEEEEE-E",   // 03 Etiqueta Celdillas Cerradas
      "EEEEEEEE-E",   // 04 Etiqueta Celdillas Abiertas
      "EEEEE----E",   // 05 Etiqueta Linea
      "EEE-----EE",   // 06 Etiqueta Celda Opcion
      "EEE-E-----",   // 07 Etiqueta Interior Celda Cerrada
      "EEE-E-----",   // 08 Etiqueta Exterior Celda Cerrada
      "E--EE----E",   // 09 Linea Etiqueta
      "EEEEE--E-E",   // 10 Etiqueta Texto
  };
  OnDialog(kCaption, [&](ui::Window w) {
    ASSERT_EQ(ui::ListCount(w, kStyleCombo), 10);
    // From the last style back to the first, so every step changes the combo's choice.
    for (int style = 10; style >= 1; --style) {
      SCOPED_TRACE(style);
      // List indexes are zero-based, so style n is item n - 1, and choosing an item must update
      // currentAdminStyle.
      ui::testing::ChooseListItem(w, kStyleCombo, style - 1);
      EXPECT_EQ(currentAdminStyle, style);
      EXPECT_EQ(ui::Text(w, kText), AdminPresetText(adminStylePresets[style]));
      // For example, style 9 ("E--EE----E") leaves only text, cell width, pen and justified
      // enabled.
      for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(ui::Enabled(w, ids[i]), rows[style - 1][i] == 'E') << ids[i];
    }
    Click(w, kCancelar);
  });
  Run();
}

TEST_F(AdminDialogTest, TheDialogOpensOnTheCurrentStyleWithItsPresetAndPreview) {
  currentAdminStyle = 7;
  OnDialog(kCaption, [](ui::Window w) {
    EXPECT_EQ(adminDialogOpen, 1);
    // Combo entries number each style with two digits.
    EXPECT_EQ(ui::Text(w, kStyleCombo), "07 - Etiqueta Interior Celda Cerrada");
    EXPECT_EQ(ui::Text(w, kText), "Apellidos Cliente");
    // Numeric fields show their value after a leading space.
    EXPECT_EQ(ui::Text(w, kAreaWidth), " 500");
    EXPECT_EQ(ui::Text(w, kAreaHeight), " 50");
    // Style 7 is left-aligned: opening on "Derecha" does not change it.
    EXPECT_TRUE(ui::Checked(w, kLeft));
    EXPECT_FALSE(ui::Checked(w, kRight));
    EXPECT_EQ(adminStylePresets[7].alignment, kAlignLeft);
    EXPECT_TRUE(ui::Checked(w, kLabelVisible));
    // The preview: the box from (5, 25) to (505, 75) in the preset's black.
    const gfx::Surface& preview = ui::ControlSurface(w, kPreview);
    EXPECT_EQ(gfx::Width(preview), 794);
    EXPECT_EQ(gfx::Height(preview), 160);
    // Row 50 lies between the box's top at 25 and its bottom at 75, so x 5 and x 505 fall on its
    // edges and (300, 70) falls inside, which stays white.
    EXPECT_EQ(gfx::Pixel(preview, 5, 50), gfx::kBlack);
    EXPECT_EQ(gfx::Pixel(preview, 505, 50), gfx::kBlack);
    EXPECT_EQ(gfx::Pixel(preview, 300, 70), gfx::kWhite);
    Click(w, kCancelar);
  });
  Run();
  EXPECT_EQ(adminDialogAccepted, 0);
}

TEST_F(AdminDialogTest, RenderizarReadsTheFieldsIntoTheChosenStyleAndRedraws) {
  OnDialog(kCaption, [](ui::Window w) {
    // Item 2 is style 3.
    ui::testing::ChooseListItem(w, kStyleCombo, 2);
    // The literal is split so that the \xE9 escape cannot take the following 'f' as another hex
    // digit.
    TypeText(w, kText, "Tel\xE9" "fono m\xF3vil");
    TypeText(w, kAreaWidth, "100");
    TypeText(w, kAreaHeight, "");
    TypeText(w, kCellWidth, "20");
    TypeText(w, kPen, "2");
    // Values past the limits are clamped, not wrapped: the count becomes kAdminMaxCellCount and
    // the spacing becomes kAdminMaxSize.
    TypeText(w, kCount, "99999999999");
    TypeText(w, kSpacing, "99999");
    // The label starts out visible for this style, so this click turns it off.
    Click(w, kLabelVisible);
    Click(w, kRound);   // greyed for this style: no effect
    Click(w, kRenderizar);
    const AdminStylePreset& p = adminStylePresets[3];
    EXPECT_EQ(AdminPresetText(p), "Tel\xE9" "fono m\xF3vil");
    EXPECT_EQ(p.labelAreaWidth, 100);
    EXPECT_EQ(p.labelAreaHeight, 0);   // an empty field stores 0
    EXPECT_EQ(p.cellWidth, 20);
    EXPECT_EQ(p.penWidth, 2);
    EXPECT_EQ(p.cellCount, kAdminMaxCellCount);
    EXPECT_EQ(p.cellSpacing, kAdminMaxSize);
    EXPECT_EQ(p.labelVisible, 0);
    EXPECT_EQ(p.optionShape, 0);
    // After the clamp, the count field is rewritten with the value that was stored.
    EXPECT_EQ(ui::Text(w, kCount), " 10000");
    // No label now: the first cell starts at the preview's x of 5.
    const gfx::Surface& preview = ui::ControlSurface(w, kPreview);
    // With a cell width of 20, x 5 and x 25 are the first cell's corners on row 25.
    EXPECT_EQ(gfx::Pixel(preview, 5, 25), gfx::kBlack);
    EXPECT_EQ(gfx::Pixel(preview, 25, 25), gfx::kBlack);
    Click(w, kCancelar);
  });
  // Renderizar changes only the presets in memory; nothing is written before Aceptar.
  Run();
  // Nothing reached the file.
  EXPECT_FALSE(files::FileExists(AdminControlsPath()));
}

TEST_F(AdminDialogTest, AceptarSavesThePresetsAndTellsTheCallerToInsert) {
  OnDialog(kCaption, [](ui::Window w) {
    // Item 5 is style 6, the option cell.
    ui::testing::ChooseListItem(w, kStyleCombo, 5);
    TypeText(w, kText, "Casado");
    Click(w, kCentre);
    Click(w, kAceptar);
  });
  EXPECT_EQ(Run(), ui::kOk);
  EXPECT_EQ(adminDialogAccepted, 1);
  EXPECT_EQ(currentAdminStyle, 6);
  EXPECT_EQ(AdminObjectKind(currentAdminStyle), kAdminOptionCell);
  EXPECT_EQ(AdminPresetText(adminStylePresets[6]), "Casado");
  // Resetting the table before the load shows that "Casado" and the centre alignment come back
  // from the file, not from memory.
  for (int s = 1; s <= kAdminStyleCount; ++s) adminStylePresets[s] = DefaultAdminStylePreset(s);
  LoadSaveAdminStylePresets("get");
  EXPECT_EQ(AdminPresetText(adminStylePresets[6]), "Casado");
  EXPECT_EQ(adminStylePresets[6].alignment, kAlignCentre);
}

TEST_F(AdminDialogTest, AFailedSaveOnAceptarIsShownAndKeepsTheFile) {
  // Writes a first file so that the failed save can be compared with it.
  ASSERT_EQ(InitAdminStylePresets(), "");
  const std::string before = testfiles::ReadRaw(AdminControlsPath());
  OnDialog(kCaption, [](ui::Window w) {
    TypeText(w, kText, "Casado");
    // The fault lives only inside this lambda, so writes fail with ENOSPC during the Aceptar save
    // and not elsewhere.
    files::testing::FailureScope full(files::testing::Step::Write, ENOSPC, 100);
    Click(w, kAceptar);
  });
  // The dialog still closes with kOk; the failure shows up as one message carrying the system text
  // for ENOSPC.
  EXPECT_EQ(Run(), ui::kOk);
  ASSERT_EQ(ui::testing::MessagesShown().size(), 1u);
  EXPECT_EQ(ui::testing::MessagesShown()[0].text, files::ErrorText(ENOSPC));
  EXPECT_EQ(ui::testing::MessagesShown()[0].title, "Vozurivudoz");
  // The file is byte for byte as before, so the failed write left no partial content.
  EXPECT_EQ(testfiles::ReadRaw(AdminControlsPath()), before);
  EXPECT_EQ(AdminPresetText(adminStylePresets[1]), "Casado") << "kept in memory";
}

TEST_F(AdminDialogTest, CancelarKeepsAnAlignmentInMemoryButNotInTheFile) {
  InitAdminStylePresets();
  const std::string before = testfiles::ReadRaw(AdminControlsPath());
  OnDialog(kCaption, [](ui::Window w) {
    Click(w, kCentre);
    TypeText(w, kText, "no se guarda");
    Click(w, kCancelar);
  });
  EXPECT_EQ(Run(), ui::kCancel);
  EXPECT_EQ(adminDialogAccepted, 0);
  // The alignment buttons change the preset as soon as they are clicked, while the text is read
  // only on Renderizar or Aceptar, so Cancelar keeps the centre alignment but drops the typed
  // text.
  EXPECT_EQ(adminStylePresets[1].alignment, kAlignCentre);
  EXPECT_EQ(AdminPresetText(adminStylePresets[1]), "Apellidos Cliente");
  EXPECT_EQ(testfiles::ReadRaw(AdminControlsPath()), before);
}

TEST_F(AdminDialogTest, TheCloseBoxCancelsAndFreesTheCommand) {
  OnDialog(kCaption, [](ui::Window w) { ui::testing::CloseBox(w); });
  Run();
  EXPECT_EQ(adminDialogAccepted, 0);
  // A stale accepted flag never inserts twice.
  adminDialogAccepted = 1;
  OnDialog(kCaption, [](ui::Window w) {
    // Opening the dialog clears the flag before the script runs.
    EXPECT_EQ(adminDialogAccepted, 0);
    ui::testing::CloseBox(w);
  });
  Run();
  EXPECT_EQ(adminDialogAccepted, 0);
}

TEST_F(AdminDialogTest, TheColourComesFromThePickedColourOrTheChooser) {
  OnDialog(kCaption, [](ui::Window w) {
    Click(w, kSwatch);   // nothing picked yet
    EXPECT_EQ(adminStylePresets[1].colour, 0);
    // The swatch copies pickedColour into the current preset and repaints itself with it.
    pickedColour = 0x00FF00;
    Click(w, kSwatch);
    EXPECT_EQ(adminStylePresets[1].colour, 0x00FF00);
    EXPECT_EQ(gfx::Pixel(ui::ControlSurface(w, kSwatch), 5, 5), 0x00FF00);
    // -1 answers the chooser as cancelled, leaving the colour as it was.
    ui::testing::AnswerColour(-1);
    Click(w, kChooser);
    EXPECT_EQ(adminStylePresets[1].colour, 0x00FF00);
    ui::testing::AnswerColour(0x0000FF);
    Click(w, kChooser);
    EXPECT_EQ(adminStylePresets[1].colour, 0x0000FF);
    Click(w, kRenderizar);
    // The label and the box are drawn in it.
    EXPECT_EQ(gfx::Pixel(ui::ControlSurface(w, kPreview), 117, 35), 0x0000FF);
    Click(w, kCancelar);
  });
  Run();
}

TEST_F(AdminDialogTest, ADamagedCurrentStyleOpensOnTheFirst) {
  // A style outside 1 to 10 opens on the first entry, and Aceptar then stores 1.
  currentAdminStyle = 42;
  OnDialog(kCaption, [](ui::Window w) {
    EXPECT_EQ(ui::ListSelection(w, kStyleCombo), 0);
    Click(w, kAceptar);
  });
  Run();
  EXPECT_EQ(currentAdminStyle, 1);
}

TEST_F(AdminDialogTest, TheInsertTakesThePresetAndTheTextAndFillProperties) {
  currentAdminStyle = 3;
  SetAdminPresetText(adminStylePresets[3], "Tel\xE9" "fono");
  adminStylePresets[3].colour = 0x123456;
  textFontName = "Times New Roman";
  textFontSize = 14;
  // Only the first bit is set, which the object stores as kStyleBold.
  acceptedTextStyleBits = textStyleBits = {1, 0, 0, 0, 0};
  fillTextFontName = std::string(60, 'F');
  fillTextFontSize = 11;
  fillTextForeColour = 0x0000FF;
  fillTextBackColour = 0x00FFFF;
  PageObject o{};
  // Filling the object with 0x5A shows that StoreAdminSettings overwrites every field checked
  // below, including an empty fillText.
  std::memset(&o, 0x5A, sizeof o);   // an undone object's leftovers
  ASSERT_TRUE(StoreAdminSettings(o, 77));
  EXPECT_EQ(o.width, 140);
  EXPECT_EQ(o.height, 20);
  EXPECT_EQ(o.cellWidth, 15);
  EXPECT_EQ(o.penWidth, 1);
  EXPECT_EQ(o.cellCount, 12);
  EXPECT_EQ(o.cellSpacing, 1);
  EXPECT_EQ(o.alignment, kAlignRight);
  EXPECT_EQ(o.labelVisible, 1);
  EXPECT_EQ(o.optionShape, 0);
  EXPECT_EQ(o.foreColor, 0x123456);
  EXPECT_EQ(o.backColor, -2);
  EXPECT_EQ(o.fontHandle, 77);
  EXPECT_EQ(o.fontSize, 14);
  EXPECT_STREQ(o.fontName, "Times New Roman");
  EXPECT_EQ(o.fontStyle, kStyleBold);
  EXPECT_STREQ(o.text, "Tel\xE9" "fono");
  EXPECT_STREQ(o.fillText, "");
  EXPECT_EQ(o.adminStyle, 3);
  EXPECT_EQ(o.fillBackColor, 0x00FFFF);
  EXPECT_EQ(o.fillForeColor, 0x0000FF);
  // The 60-character fill font name comes back cut to 49 characters.
  EXPECT_EQ(std::string(o.fillFontName), std::string(49, 'F'));
  EXPECT_EQ(o.fillFontSize, 11);
  EXPECT_EQ(o.fillBold + o.fillItalic + o.fillUnderline + o.fillStrikeout + o.fillLeading, 0);
  EXPECT_EQ(o.fillAlignment, kAlignLeft);
  EXPECT_EQ(o.fillFontStyle, 0);
  EXPECT_EQ(o.optionMarked, 1);
  EXPECT_EQ(o.controlBackColor, gfx::kWhite);
  // Style 0 is out of range, so no object is filled.
  currentAdminStyle = 0;
  EXPECT_FALSE(StoreAdminSettings(o, 77));
}

TEST_F(AdminDialogTest, TheInsertDrawsThePresetWhereTheObjectGoes) {
  gfx::Surface* page = gfx::MakeBitmap(794, 300);
  currentAdminStyle = 3;
  DrawNewAdminControl(*page, 40, 100);
  // Twelve cells from 40 + 140 + 2, 16 apart.
  EXPECT_EQ(gfx::Pixel(*page, 182, 110), gfx::kBlack);
  // Twelve cells of width 15 at a pitch of 16, so the last one ends at 182 + 11 * 16 + 15 = 373.
  EXPECT_EQ(gfx::Pixel(*page, 182 + 11 * 16 + 15, 110), gfx::kBlack);
  // 182 + 12 * 16 + 2 = 376 lies past the last cell, where the page stays white.
  EXPECT_EQ(gfx::Pixel(*page, 182 + 12 * 16 + 2, 110), gfx::kWhite);
  // The 140 by 20 label area, from (40, 100), holds ink.
  EXPECT_FALSE(ink::InkBox(*page, 40, 100, 179, 120).Empty());
  // What the painter draws from the stored object is what the insert drew.
  gfx::Surface* again = gfx::MakeBitmap(794, 300);
  PageObject o{};
  o.kind = AdminObjectKind(currentAdminStyle);
  o.x = 40;
  o.y = 100;
  ASSERT_TRUE(StoreAdminSettings(o, 0));
  DrawAdminObject(*again, o);
  // Every pixel of the page must match, not just sampled points.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 794; ++x) ASSERT_EQ(gfx::Pixel(*page, x, y), gfx::Pixel(*again, x, y)) << x << ", " << y;
  gfx::ReleaseBitmap(page);
  gfx::ReleaseBitmap(again);
}

// No fixture runs here, so the test sets each global that the call reads.
TEST(AdminSettingsTest, ThePainterMakesAStoredStyleCurrentUnlessTheDialogIsOpen) {
  PageObject o{};
  o.kind = kAdminControl;
  o.adminStyle = 9;
  currentAdminStyle = 1;
  adminDialogOpen = 1;
  LoadAdminSettings(o);
  EXPECT_EQ(currentAdminStyle, 1);
  adminDialogOpen = 0;
  LoadAdminSettings(o);
  EXPECT_EQ(currentAdminStyle, 9);
}

}  // namespace
