// "Propiedades objetos": the object list, the fields each kind uses, what "Aplicar" writes,
// the swatches, copy and delete, and the main window given back when it closes.
#include "shell/object_properties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <string>

#include "database/dialogs/database_commands.h"
#include "objects/colours.h"
#include "objects/text_properties.h"
#include "page/command_ids.h"
#include "page/object_clipboard.h"
#include "page/page_store.h"
#include "page/painter.h"
#include "page/settings.h"
#include "page/shared_helpers.h"
#include "program/canvas.h"
#include "shell/main_window.h"
#include "tests/page/document_test.h"
#include "tests/shell/designer_window.h"
#include "tests/support/test_env.h"

namespace {

using pagetest::SampleRecord;
using ui::testing::Click;
using ui::testing::MessagesShown;
using ui::testing::TypeText;

using namespace properties_ids;
// Short names for the tables of fields.
constexpr int kList = kObjectList, kKind = kKindName, kW = kWidth, kH = kHeight;
// Short names for the other field ids, so the rows of the case tables stay on one line.
constexpr int kTr = kTransparent, kAl = kAlignment, kPen = kPenWidth, kLabel = kLabelVisible;
constexpr int kCount = kCellCount, kSpacing = kCellSpacing, kShape = kOptionShape;
constexpr int kStrike = kStrikeOut, kDb = kDatabaseField, kCopied = kCopiedCount;

// Where two records differ, leaving out the font handle the painter makes anew on every pass.
long FirstDifference(PageObject a, PageObject b) {
  // Both handles are set to zero so that a handle the painter creates on the next pass is not
  // reported as a difference between the records.
  a.fontHandle = b.fontHandle = 0;
  // The helper returns -1 when the records match, and every check of an unchanged record below
  // relies on that.
  return pagetest::FirstDifference(a, b);
}

// This is the exact text the delete confirmation must show; the test that answers No and then Yes
// compares against it.
constexpr const char* kAskDelete = "Esta seguro que quiere borrar el objeto actual ... ?";

class PropertiesTest : public ::testing::Test {
 protected:
  // Each test starts from a blank A4 page with no margins and an empty clipboard. Slot 1 is never
  // filled, so the first Add lands in slot 2, which also starts as the current object.
  void SetUp() override {
    ui::testing::Begin();
    paperWidthMm = 210;
    paperHeightMm = 297;
    noMargins = 0;
    ambientColorOn = 0;
    rulerFlags = {};
    AllocateStore();
    ResetPageRecord();
    objectCount = 1;
    currentObjectIndex = 2;
    ClearObjectClipboard();
    // A picked colour of -1 means nothing has been picked yet, so clicking a swatch must change
    // nothing until a test sets a real colour.
    pickedColour = -1;
    MakePageBitmaps();
  }
  void TearDown() override {
    // Destroying a dialog the test left open must also clear the global pointer; the expectation
    // on the next line catches a close path that forgets to clear it.
    if (dialog && ui::IsWindow(dialog)) ui::DestroyWindow(dialog);
    EXPECT_EQ(objectPropertiesDialog, nullptr);
    AllocateStore();
    ReleasePageBitmaps();
  }

  // Records fill slots one after another starting at 2, and Add returns the slot it filled. The
  // list line for slot s is therefore s - 2, as long as no slot in between has been emptied.
  int Add(const PageObject& o) {
    pageObjects[++objectCount] = o;
    return objectCount;
  }
  // Sets the current slot before opening, because the dialog reads it to choose which line and
  // fields to show first.
  void Open(int16_t current) {
    currentObjectIndex = current;
    dialog = ShowObjectPropertiesDialog(nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(objectPropertiesDialog, dialog);
  }
  // The same helper chooses a line in the object list or in any combo, by the id of the control.
  void Choose(int id, int line) { ui::testing::ChooseListItem(dialog, id, line); }

  ui::Window dialog = nullptr;
};

TEST_F(PropertiesTest, TheListShowsLiveObjectsAndChoosingOneMakesItCurrent) {
  Add(SampleRecord(kAlignedText, 1));
  Add(SampleRecord(kSquareOrCircle, 2));
  Add(SampleRecord(kAngledText, 3));
  Add(SampleRecord(kImage, 4));
  // Slot 4 is emptied after filling, so the list must skip it: four records become three lines,
  // labelled 002, 003 and 005.
  EmptySlot(4);
  // Sixty characters are placed here to check that a list line keeps only the first 40 and then
  // adds " ...".
  pagetest::SetText(pageObjects[5].text, std::string(60, 'x'));
  Open(5);
  ASSERT_EQ(ui::ListCount(dialog, kList), 3);
  EXPECT_EQ(ui::ListText(dialog, kList, 0), "002 - Se\xF1or n\xBA 1 ...");
  EXPECT_EQ(ui::ListText(dialog, kList, 1).substr(0, 6), "003 - ");
  EXPECT_EQ(ui::ListText(dialog, kList, 2), "005 - " + std::string(40, 'x') + " ...");
  // The current object's line is the chosen one, though slot 4 has none.
  EXPECT_EQ(ui::ListSelection(dialog, kList), 2);
  EXPECT_EQ(ui::Text(dialog, kKind), "Imagen");

  // Choosing a list line moves currentObjectIndex to that line's slot and fills the fields again
  // from that record.
  Choose(kList, 1);
  EXPECT_EQ(currentObjectIndex, 3);
  EXPECT_EQ(ui::Text(dialog, kKind), "Cuadrados y Circulos");
  EXPECT_EQ(ui::Text(dialog, kX), "12");
  EXPECT_EQ(ui::Text(dialog, kW), "102");
  Choose(kList, 0);
  EXPECT_EQ(currentObjectIndex, 2);
  EXPECT_EQ(ui::Text(dialog, kText), "Se\xF1or n\xBA 1");
  EXPECT_EQ(ui::Text(dialog, kTr), "1 - s\xED");         // backColor -2
  EXPECT_EQ(ui::Text(dialog, kAl), "3 - Centro");        // 133
  EXPECT_EQ(ui::Text(dialog, kFace), "Times New Roman");
  EXPECT_EQ(ui::Text(dialog, kBold), "1 - s\xED");       // fontStyle 3
  EXPECT_EQ(ui::Text(dialog, kItalic), "1 - s\xED");
  EXPECT_EQ(ui::Text(dialog, kUnderline), "0 - no");
  EXPECT_EQ(ui::Text(dialog, kDb), "NOMBRE");
  // The page shows no outline while the window is open.
  EXPECT_EQ(gfx::Pixel(*pageBitmap, 0, 600), gfx::kWhite);
}

TEST_F(PropertiesTest, EachKindEnablesItsOwnFields) {
  struct Case {
    int32_t kind;
    int16_t style;
    std::vector<int> enabled, greyed;
  };
  const Case cases[] = {
      {kImage, 0, {kX, kY}, {kW, kH, kFontSize, kText, kBold, kDb}},
      {kMonthCalendar, 0, {kX, kY, kFontSize}, {kW, kTr, kFace}},
      {kAlignedText, 0, {kW, kTr, kAl, kFace, kText, kBold, kStrike}, {kAngle, kDb, kPen}},
      {kAngledText, 0, {kFontSize, kTr, kFace, kText, kAngle, kDb}, {kW, kH, kAl}},
      {kSquareOrCircle, 0, {kX, kW, kH}, {kFontSize, kText, kBold}},
      {kAdminControl, 1, {kCellWidth, kPen, kLabel, kDb}, {kCount, kSpacing, kTr, kShape}},
      {kAdminControl, 3, {kCount, kSpacing, kLabel}, {kTr, kShape}},
      {kAdminControl, 7, {kPen, kW}, {kCellWidth, kLabel}},
      {kAdminControl, 9, {kCellWidth, kPen}, {kW, kH, kLabel}},
      {kAdminControl, 10, {kCellWidth, kW}, {kPen, kLabel}},
      {kAdminOptionCell, 6, {kShape, kAl, kDb}, {kCellWidth, kPen, kLabel}},
      {kMathsCharacter, 0, {kW, kH, kFontSize, kFace, kText}, {kAngle, kDb, kTr, kAl}},
      {kCornerMarks, 0, {kW, kH, kFace, kText, kPen}, {kFontSize, kTr, kBold}},
      {kMemoText, 0, {kTr, kAl, kDb, kBold}, {kAngle, kPen}},
  };
  // Every case adds one record, so case i sits in slot i + 2 and on list line i, which the loop
  // below checks.
  for (const Case& c : cases) {
    PageObject o = SampleRecord(c.kind, 1);
    // For admin controls and option cells, adminStyle selects the set of enabled fields, so the
    // same kind appears several times with different styles.
    o.adminStyle = c.style;
    Add(o);
  }
  Open(2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::to_string(c.kind) + " style " + std::to_string(c.style));
    Choose(kList, static_cast<int>(i));
    ASSERT_EQ(currentObjectIndex, static_cast<int>(i) + 2);
    for (int id : c.enabled) EXPECT_TRUE(ui::Enabled(dialog, id)) << id;
    for (int id : c.greyed) EXPECT_FALSE(ui::Enabled(dialog, id)) << id;
  }
}

// An arrow has no fields of its own. Choosing it leaves each field enabled or greyed as the image
// left it, and Apply writes nothing, even from X, which is enabled.
TEST_F(PropertiesTest, AnArrowKeepsTheEnablingShownBeforeAndTakesNothing) {
  Add(SampleRecord(kImage, 1));
  const int arrow = Add(SampleRecord(kArrow, 2));
  const PageObject before = pageObjects[arrow];
  Open(2);
  Choose(kList, 1);
  EXPECT_EQ(ui::Text(dialog, kKind), "Flechas");
  EXPECT_TRUE(ui::Enabled(dialog, kX));
  EXPECT_FALSE(ui::Enabled(dialog, kW));   // as the image left it
  ui::SetText(dialog, kX, "500");
  Click(dialog, kApply);
  EXPECT_EQ(FirstDifference(pageObjects[arrow], before), -1);
}

TEST_F(PropertiesTest, ApplyWritesOnlyTheFieldsOfTheKind) {
  const int image = Add(SampleRecord(kImage, 1));
  const int text = Add(SampleRecord(kAlignedText, 2));
  const PageObject imageBefore = pageObjects[image], textBefore = pageObjects[text];
  Open(static_cast<int16_t>(image));
  ui::SetText(dialog, kX, "321");
  ui::SetText(dialog, kY, "-45");
  // Width is greyed for images, so Apply must not take the 999 typed into it.
  ui::SetText(dialog, kW, "999");        // greyed for an image, and not taken
  ui::SetText(dialog, kText, "otro");
  Click(dialog, kApply);
  // The expected image record differs from the old one only in x and y; the text typed into the
  // greyed field is ignored as well.
  PageObject expected = imageBefore;
  expected.x = 321;
  expected.y = -45;
  EXPECT_EQ(FirstDifference(pageObjects[image], expected), -1);
  // Apply writes only to the current object, so the other record must stay untouched.
  EXPECT_EQ(FirstDifference(pageObjects[text], textBefore), -1);

  Choose(kList, 1);
  ui::SetText(dialog, kW, "250");
  ui::SetText(dialog, kH, "90");
  ui::SetText(dialog, kFontSize, "14");
  ui::SetText(dialog, kText, "Nuevo texto");
  ui::SetText(dialog, kAngle, "900");   // not a field of aligned texts
  // The first alignment line is expected to be stored as 131. The sample's 133 is shown as "3 -
  // Centro".
  Choose(kAl, 0);
  Choose(kFace, ui::ListSelectByPrefix(dialog, kFace, "Arial"));
  Choose(kUnderline, 1);
  Click(dialog, kApply);
  const PageObject& t = pageObjects[text];
  EXPECT_EQ(t.width, 250);
  EXPECT_EQ(t.height, 90);
  EXPECT_EQ(t.fontSize, 14);
  EXPECT_STREQ(t.text, "Nuevo texto");
  EXPECT_EQ(t.angle, textBefore.angle);
  EXPECT_EQ(t.alignment, 131);
  EXPECT_STREQ(t.fontName, "Arial");
  // Choosing underline adds bit 4, giving 7. The test expects bold (1) and italic (2) to be set as
  // well.
  EXPECT_EQ(t.fontStyle, 1 | 2 | 4);
  // Apply also builds a new font handle from the new face and size, so the font the painter uses
  // follows the record.
  EXPECT_EQ(gfx::FontOf(t.fontHandle).face, "Arial");
  EXPECT_EQ(gfx::FontOf(t.fontHandle).points, 14);
  // The list follows the new text.
  EXPECT_EQ(ui::ListText(dialog, kList, 1), "003 - Nuevo texto ...");
  EXPECT_EQ(ui::ListSelection(dialog, kList), 1);
}

TEST_F(PropertiesTest, CornerMarksShowMillimetres) {
  PageObject o = SampleRecord(kCornerMarks, 1);
  o.width = 276;
  o.height = 378;
  const int slot = Add(o);
  Open(static_cast<int16_t>(slot));
  // Corner marks store pixels but show millimetres: 276 / 3.779527559 = 73.03, which becomes 73,
  // and 378 gives 100.01, which becomes 100.
  EXPECT_EQ(ui::Text(dialog, kW), "73");
  EXPECT_EQ(ui::Text(dialog, kH), "100");
  EXPECT_EQ(ui::Text(dialog, kWidthLabel), "Ancho en mm");
  EXPECT_EQ(ui::Text(dialog, kHeightLabel), "Alto en mm");
  EXPECT_EQ(ui::Text(dialog, kBackSwatchLabel), "Color Esquinas");
  Click(dialog, kApply);
  // Applying the values as shown writes back 276 and 378, not 73 × 3.78 ≈ 276 or anything rounded
  // again, so unchanged fields keep their exact pixels.
  EXPECT_EQ(pageObjects[slot].width, 276);
  EXPECT_EQ(pageObjects[slot].height, 378);
  ui::SetText(dialog, kW, "50.5");
  Click(dialog, kApply);
  // 50.5 × 3.779527559 = 190.87, which rounds to 191. Decimals are accepted in millimetre fields.
  EXPECT_EQ(pageObjects[slot].width, 191);   // 50.5 x 3.779527559, rounded

  // Another kind puts the pixel labels back.
  Add(SampleRecord(kSquareOrCircle, 2));
  // Choosing a square after the corner marks must reset the labels, because they are set for each
  // kind and are not left over from the previous one.
  Choose(kList, 1);
  EXPECT_EQ(ui::Text(dialog, kWidthLabel), "Ancho");
  EXPECT_EQ(ui::Text(dialog, kBackSwatchLabel), "Color Fondo Texto");
}

TEST_F(PropertiesTest, TransparencyAndStylesKeepWhatTheCombosDoNotSay) {
  struct Case {
    int32_t back;
    int choice;
    int32_t after;
  };
  // backColor -2 means transparent. Choosing "no" on a transparent record writes white, 0xFFFFFF.
  // Choosing "no" on an opaque record keeps its colour, 123. Choosing "yes" writes -2 whatever the
  // record held.
  const Case transparency[] = {{-2, 0, 0xFFFFFF}, {123, 0, 123}, {123, 1, -2}, {-2, 1, -2}};
  for (const Case& c : transparency) {
    PageObject o = SampleRecord(kAlignedText, 1);
    o.backColor = c.back;
    Add(o);
  }
  struct Style {
    int32_t before;
    int boldChoice;   // -1: left as shown
    int32_t after;
  };
  // Bold is bit 1 of fontStyle. Bits the combos do not show, such as 16, survive Apply: 19 stays
  // 19 when left alone, 19 with bold off becomes 18, and 16 with bold on becomes 17.
  const Style styles[] = {{3, -1, 3}, {17, -1, 17}, {19, -1, 19}, {19, 0, 18}, {16, 1, 17}};
  for (const Style& s : styles) {
    PageObject o = SampleRecord(kMemoText, 2);
    o.fontStyle = s.before;
    Add(o);
  }
  Open(2);
  for (size_t i = 0; i < std::size(transparency); ++i) {
    SCOPED_TRACE(i);
    Choose(kList, static_cast<int>(i));
    Choose(kTr, transparency[i].choice);
    Click(dialog, kApply);
    // Line i is slot i + 2 here because all nine records are added before the dialog opens.
    EXPECT_EQ(pageObjects[i + 2].backColor, transparency[i].after);
  }
  for (size_t i = 0; i < std::size(styles); ++i) {
    SCOPED_TRACE(styles[i].before);
    // The style records come after the four transparency records, so style i sits in slot 4 + i +
    // 2.
    const int slot = static_cast<int>(std::size(transparency) + i) + 2;
    Choose(kList, slot - 2);
    // The bold combo shows 1 or 0 from bit 1 alone, whatever other bits the style holds.
    EXPECT_EQ(ui::Text(dialog, kBold).substr(0, 1), (styles[i].before & 1) ? "1" : "0");
    if (styles[i].boldChoice >= 0) Choose(kBold, styles[i].boldChoice);
    Click(dialog, kApply);
    EXPECT_EQ(pageObjects[slot].fontStyle, styles[i].after);
  }
}

TEST_F(PropertiesTest, TextsAreCutToTheirFieldsAndNumbersKeptInRange) {
  PageObject o = SampleRecord(kAdminControl, 1);
  o.adminStyle = 3;
  // A face name that no installed font matches checks that the combo keeps the stored text instead
  // of dropping it.
  pagetest::SetText(o.fontName, "Fuente Que No Hay");
  const int slot = Add(o);
  Open(static_cast<int16_t>(slot));
  // A face this machine lacks is shown and written back as it was.
  EXPECT_EQ(ui::Text(dialog, kFace), "Fuente Que No Hay");
  ui::SetText(dialog, kText, std::string(1100, 'a'));
  ui::SetText(dialog, kDb, std::string(40, 'b'));
  ui::SetText(dialog, kFontSize, "99999");
  ui::SetText(dialog, kCount, "99999999999");
  ui::SetText(dialog, kSpacing, "70000");
  ui::SetText(dialog, kCellWidth, "-5");
  ui::SetText(dialog, kX, "abc");
  ui::SetText(dialog, kW, "1e12");
  // Each value is cut or limited as it is written. Text keeps 1023 characters and the database
  // field keeps 30. Font size and width stop at 32767. Count and spacing stop at 10000. A negative
  // cell width becomes 0, and text that is not a number becomes 0.
  Click(dialog, kApply);
  const PageObject& p = pageObjects[slot];
  EXPECT_EQ(std::string(p.text), std::string(1023, 'a'));
  EXPECT_EQ(std::string(p.databaseField), std::string(30, 'b'));
  EXPECT_STREQ(p.fontName, "Fuente Que No Hay");
  EXPECT_EQ(p.fontSize, 32767) << "as many points as the field holds";
  EXPECT_EQ(p.cellCount, 10000);
  EXPECT_EQ(p.cellSpacing, 10000);
  EXPECT_EQ(p.cellWidth, 0);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.width, 32767);
}

// Characters 1252 lacks become "?" as "Aplicar" writes them, and it says which, once each, as
// the dialogs' "Aceptar" does; the fields then hold the object's texts, which have lost nothing
// more. Closing writes nothing, so it has nothing to tell.
TEST_F(PropertiesTest, ApplyTellsWhichTypedCharactersItCouldNotKeep) {
  // Two records are used so the test can later switch to one where nothing was typed.
  const int angled = Add(SampleRecord(kAngledText, 1));
  const int other = Add(SampleRecord(kAlignedText, 2));
  Open(static_cast<int16_t>(angled));
  // Each field gets one or two characters outside code page 1252. Both fields are written in one
  // Apply, and that Apply must show a single message.
  TypeText(dialog, kText, u"\u03A9 hola \U0001F600");
  TypeText(dialog, kDb, u"\U0001F600x\u4E2D");
  Click(dialog, kApply);
  EXPECT_STREQ(pageObjects[angled].text, "? hola ?");
  EXPECT_STREQ(pageObjects[angled].databaseField, "?x?");
  const auto& shown = MessagesShown();
  // Exactly one message lists every lost character once, from both fields together.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].utf8,
            "No se pueden guardar estos caracteres: \xCE\xA9 \xF0\x9F\x98\x80 \xE4\xB8\xAD\r\n"
            "Se han cambiado por \"?\" ...");
  EXPECT_EQ(shown[0].title, "Vozurivudoz");
  // After Apply the field shows the stored text with the "?" marks, so another Apply loses nothing
  // more.
  EXPECT_EQ(ui::Text(dialog, kText), "? hola ?");

  // Applying again after typing only digits must show no second message.
  TypeText(dialog, kX, "40");
  Click(dialog, kApply);
  EXPECT_EQ(pageObjects[angled].x, 40);
  Choose(kList, other - 2);
  ASSERT_EQ(currentObjectIndex, other);
  // Applying a record where nothing unsupported was typed must stay silent as well.
  Click(dialog, kApply);
  EXPECT_EQ(shown.size(), 1u);

  const std::string kept = pageObjects[other].text;
  TypeText(dialog, kText, u"\u03A9");
  // Closing with unsupported text still typed writes nothing and shows no message; the record
  // keeps its old text.
  ui::testing::CloseBox(dialog);
  EXPECT_FALSE(ui::IsWindow(dialog));
  EXPECT_EQ(std::string(pageObjects[other].text), kept);
  EXPECT_EQ(shown.size(), 1u);
}

// Font sizes and angles are taken as typed, beyond what the size combos and a turn offer.
TEST_F(PropertiesTest, FontSizesAndAnglesAreWrittenAsTyped) {
  const int slot = Add(SampleRecord(kAngledText, 1));
  Open(static_cast<int16_t>(slot));
  // 250 is beyond what the size combo lists, and -45000 is beyond a full turn. Both must be stored
  // as typed, and the font handle is rebuilt at 250 points.
  ui::SetText(dialog, kFontSize, "250");
  ui::SetText(dialog, kAngle, "-45000");
  Click(dialog, kApply);
  EXPECT_EQ(pageObjects[slot].fontSize, 250);
  EXPECT_EQ(pageObjects[slot].angle, -45000);
  EXPECT_EQ(gfx::FontOf(pageObjects[slot].fontHandle).points, 250);
  EXPECT_EQ(ui::Text(dialog, kFontSize), "250");
}

// An image uses none of the text fields: every one of them is greyed, the face combo (drawn
// by the dialog itself) as the others, with nothing chosen in it.
TEST_F(PropertiesTest, GreyedEmptyFieldsLookGreyed) {
  const int slot = Add(SampleRecord(kImage, 1));
  // An empty face name and alignment 0 leave both combos with no line chosen, which is the case
  // the screenshot checks.
  pagetest::SetText(pageObjects[slot].fontName, "");
  pageObjects[slot].alignment = 0;
  Open(static_cast<int16_t>(slot));
  ASSERT_FALSE(ui::Enabled(dialog, kFace));
  ASSERT_EQ(ui::ListSelection(dialog, kFace), -1);
  ASSERT_EQ(ui::ListSelection(dialog, kAl), -1);
  // The dialog is captured to a file so that real pixels of the greyed fields can be compared.
  const std::string png = testenv::NewFolder("grab") + "propiedades.png";
  ASSERT_TRUE(ui::testing::Grab(dialog, png));
  const QImage shot(QString::fromStdString(png));
  ASSERT_FALSE(shot.isNull());
  // The rows stand 22 pixels apart from y 44, the fields at x 178: "Alineamiento" is the
  // eighth row, "Fuente" the ninth.
  const QColor alignment = shot.pixelColor(178 + 96, 44 + 7 * 22 + 10);
  const QColor face = shot.pixelColor(178 + 96, 44 + 8 * 22 + 10);
  // The style shades its fields a little from top to bottom.
  const auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
  };
  EXPECT_TRUE(near(face, alignment))
      << face.name().toStdString() << " " << alignment.name().toStdString();
  // The face combo is drawn by the dialog itself, so it must not be left white when it is greyed.
  EXPECT_NE(face, QColor(Qt::white));
}

TEST_F(PropertiesTest, LinesOfALineTextSurviveApply) {
  PageObject o = SampleRecord(kLineText, 1);
  // CR LF pairs, including the trailing one, must come back unchanged through the field and Apply.
  pagetest::SetText(o.text, "uno\r\ndos\r\n");
  const int slot = Add(o);
  Open(static_cast<int16_t>(slot));
  Click(dialog, kApply);
  EXPECT_STREQ(pageObjects[slot].text, "uno\r\ndos\r\n");
}

TEST_F(PropertiesTest, SwatchesTakeTheLastPickedColour) {
  const int slot = Add(SampleRecord(kAdminControl, 1));
  Open(static_cast<int16_t>(slot));
  const PageObject before = pageObjects[slot];
  // No colour has been picked yet, since the value is still -1, so this click must leave the
  // record as it was.
  Click(dialog, kForeSwatch);   // nothing picked yet: nothing changes
  EXPECT_EQ(FirstDifference(pageObjects[slot], before), -1);
  struct Case {
    int swatch;
    gfx::Colour PageObject::*field;
  };
  // Each swatch is paired with the PageObject field it writes. The loop picks a new colour before
  // each click.
  const Case cases[] = {{kBackSwatch, &PageObject::backColor},
                        {kForeSwatch, &PageObject::foreColor},
                        {kBorderSwatch, &PageObject::borderColor},
                        {kControlBackSwatch, &PageObject::controlBackColor}};
  gfx::Colour colour = 0x102030;
  for (const Case& c : cases) {
    // Each swatch gets a different colour, 0x102031 to 0x102034, so a click writing to the wrong
    // field would show.
    pickedColour = ++colour;
    Click(dialog, c.swatch);
    EXPECT_EQ(pageObjects[slot].*c.field, colour) << c.swatch;
    // The swatch must also repaint itself; the pixel at 3,3 inside it is expected to hold the new
    // colour.
    EXPECT_EQ(gfx::Pixel(ui::ControlSurface(dialog, c.swatch), 3, 3), colour) << c.swatch;
  }
}

TEST_F(PropertiesTest, CopyFillsTheClipboardAndKeepsThePage) {
  const int a = Add(SampleRecord(kAlignedText, 1));
  Add(SampleRecord(kSquareOrCircle, 2));
  // The whole array is copied before opening, so Copy can be shown to leave every slot as it was.
  const auto before = pageObjects;
  Open(static_cast<int16_t>(a));
  EXPECT_EQ(ui::Text(dialog, kCopied), "Objetos copiados 0");
  // Each click appends one copy of the current object, so two clicks give a count of 2 and update
  // the label.
  Click(dialog, kCopy);
  Click(dialog, kCopy);
  EXPECT_EQ(clipboardCount, 2);
  EXPECT_EQ(ui::Text(dialog, kCopied), "Objetos copiados 2");
  // The clipboard is filled from index 1, so the first copy is at objectClipboard[1].
  EXPECT_EQ(FirstDifference(objectClipboard[1], pageObjects[a]), -1);
  for (int s = 2; s <= objectCount; ++s) EXPECT_EQ(FirstDifference(pageObjects[s], before[s]), -1) << s;
}

TEST_F(PropertiesTest, DeleteAsksAndOnYesEmptiesTheSlotAndMovesToAnotherObject) {
  Add(SampleRecord(kAlignedText, 1));
  PageObject square = SampleRecord(kSquareOrCircle, 2);
  square.x = 300;
  square.y = 400;
  square.width = 50;
  square.height = 50;
  square.backColor = 0x00FF00;
  // These settings make the square paint its back colour at its centre, 325,425, which the pixel
  // checks before and after deleting rely on.
  square.fillStyle = 0;
  square.lineStyle = 0;
  const int middle = Add(square);
  const int last = Add(SampleRecord(kAngledText, 3));
  const auto before = pageObjects;
  Open(static_cast<int16_t>(middle));
  EXPECT_EQ(gfx::Pixel(*pageBitmap, 325, 425), 0x00FF00);

  // The next message box is answered No. The confirmation is still shown once, and then nothing
  // changes.
  ui::testing::AnswerMessageBox(ui::Answer::No);
  Click(dialog, kDelete);
  ASSERT_EQ(MessagesShown().size(), 1u);
  EXPECT_EQ(MessagesShown()[0].text, kAskDelete);
  EXPECT_EQ(MessagesShown()[0].title, "Vozurivudoz");
  for (int s = 2; s <= objectCount; ++s) EXPECT_EQ(FirstDifference(pageObjects[s], before[s]), -1) << s;
  EXPECT_EQ(ui::ListCount(dialog, kList), 3);

  // On Yes the slot's kind becomes 0. objectCount stays at the last slot because a slot in the
  // middle was emptied.
  ui::testing::AnswerMessageBox(ui::Answer::Yes);
  Click(dialog, kDelete);
  EXPECT_EQ(pageObjects[middle].kind, 0);
  EXPECT_EQ(objectCount, last);
  EXPECT_EQ(FirstDifference(pageObjects[2], before[2]), -1);
  EXPECT_EQ(FirstDifference(pageObjects[last], before[last]), -1);
  ASSERT_EQ(ui::ListCount(dialog, kList), 2);
  EXPECT_EQ(ui::ListText(dialog, kList, 1).substr(0, 3), "004");
  // The list, the fields and the buttons now speak of the same object, and the page no longer
  // shows the deleted one.
  EXPECT_EQ(currentObjectIndex, 2);
  EXPECT_EQ(ui::ListSelection(dialog, kList), 0);
  EXPECT_EQ(ui::Text(dialog, kKind), "Texto alineado");
  EXPECT_EQ(gfx::Pixel(*pageBitmap, 325, 425), gfx::kWhite);
}

TEST_F(PropertiesTest, AnEmptyPageHasNothingToEdit) {
  // With objectCount still at 1 there is nothing to list, so X is greyed, Copy and Delete do
  // nothing, and no message is shown.
  Open(2);
  EXPECT_EQ(ui::ListCount(dialog, kList), 0);
  EXPECT_EQ(ui::Text(dialog, kKind), "");
  EXPECT_FALSE(ui::Enabled(dialog, kX));
  Click(dialog, kCopy);
  Click(dialog, kDelete);
  EXPECT_EQ(clipboardCount, 0);
  EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(PropertiesTest, AnObjectUndoneOffThePageIsNeitherShownNorWritten) {
  Add(SampleRecord(kAlignedText, 1));
  const int undone = Add(SampleRecord(kSquareOrCircle, 2));
  // Lowering objectCount puts slot 3 beyond the page while its record stays in place; opening on
  // it must fall back to slot 2.
  --objectCount;   // "Deshacer" leaves the record in its slot
  const PageObject before = pageObjects[undone];
  Open(static_cast<int16_t>(undone));
  ASSERT_EQ(ui::ListCount(dialog, kList), 1);
  EXPECT_EQ(currentObjectIndex, 2);
  EXPECT_EQ(ui::Text(dialog, kKind), "Texto alineado");
  ui::SetText(dialog, kX, "77");
  Click(dialog, kApply);
  EXPECT_EQ(pageObjects[2].x, 77);
  // Apply wrote to slot 2, the record the dialog shows, and left the record beyond the count
  // untouched.
  EXPECT_EQ(FirstDifference(pageObjects[undone], before), -1);
}

TEST(PropertiesBits, IsPropertyApplicableTestsOneBitOfAnyStyle) {
  // Each case gives a mask, a bit and the expected result. The result is 1 when mask & bit is
  // nonzero and 0 otherwise. For example, 3 and 4 give 0, and 24 and 8 give 1.
  const std::tuple<int32_t, int16_t, int32_t> cases[] = {
      {3, 1, 1}, {3, 2, 1}, {3, 4, 0}, {15, 8, 1}, {0, 1, 0}, {17, 1, 1}, {19, 2, 1}, {16, 1, 0}, {24, 8, 1},
  };
  for (auto [mask, bit, result] : cases) EXPECT_EQ(IsPropertyApplicable(mask, bit), result) << mask << " " << bit;
}

TEST(PropertiesWindow, OpensAtItsPlaceAndGivesTheMainWindowBackWhenClosed) {
  WithMainWindow([](ui::Window main) {
    // These three menu choices give the check marks that closing the window must restore
    // afterwards.
    ui::testing::ChooseMenu(main, kCommandPaperMm);  // a graph paper on
    ui::testing::ChooseMenu(main,
                            kCommandRightFavourites);  // favourite colours on the right button
    ui::testing::ChooseMenu(main, kCommandLeftEdit);   // edit objects
    // Opening switches the left mouse to properties mode and empties the menu bar, so the
    // properties command cannot be chosen again.
    StartObjectProperties(main);
    ui::Window w = objectPropertiesDialog;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(leftMouseMode, kLeftProperties);
    EXPECT_TRUE(ui::MenuBar(main).empty());
    EXPECT_FALSE(ui::testing::ChooseMenu(main, kCommandObjectProperties));
    // A second start while the window is open must keep the same window and not create another
    // one.
    StartObjectProperties(main);   // already open: nothing happens
    EXPECT_EQ(objectPropertiesDialog, w);

    const QWidget* window = nullptr;
    // The Qt window is found by its title, so its position and flags can be read directly.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == QStringLiteral("Propiedades objetos"))
        window = top;
    ASSERT_NE(window, nullptr);
    const QPoint origin = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    // The window opens 227,128 from the top-left of the screen's available area, and it stays
    // above other windows.
    EXPECT_EQ(window->pos(), origin + QPoint(227, 128));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);

    // Closing must clear the global pointer, return the left mouse to edit mode and bring back the
    // menu bar with its earlier check marks.
    ui::testing::CloseBox(w);
    EXPECT_FALSE(ui::IsWindow(w));
    EXPECT_EQ(objectPropertiesDialog, nullptr);
    EXPECT_EQ(leftMouseMode, kLeftEdit);
    EXPECT_FALSE(ui::MenuBar(main).empty());
    EXPECT_TRUE(ui::MenuItemChecked(main, kCommandLeftEdit));
    EXPECT_FALSE(ui::MenuItemChecked(main, kCommandLeftMove));
    EXPECT_TRUE(ui::MenuItemChecked(main, kCommandRightFavourites));
    EXPECT_FALSE(ui::MenuItemChecked(main, kCommandRightCaptureColour));
    EXPECT_TRUE(ui::MenuItemChecked(main, kCommandPaperMm));
    // The record browser item is enabled only when a database is linked, so the expectation
    // follows databaseLinked rather than a fixed value.
    EXPECT_EQ(ui::MenuItemEnabled(main, kCommandRecordBrowser), databaseLinked == 1);
  });
}

}  // namespace
