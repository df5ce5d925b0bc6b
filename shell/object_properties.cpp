/*
 * Runs the modeless "Propiedades objetos" tool window, which lists the page's live objects and
 * shows and edits the properties of the current one (`currentObjectIndex`). StartObjectProperties
 * takes the main window's menu bar away, saves its left mouse mode and shows the dialog. On Init
 * the dialog fills its list and combos, picks the current object, enables the controls its kind
 * allows and loads its values. Choosing a list line changes the current object. "Aplicar" writes
 * back only the fields the kind marks as written, then reloads them. Close rebuilds the main
 * window's menu and mouse mode. The globals below are cleared on Destroy and restored through
 * `startValues`.
 */
#include "shell/object_properties.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "database/dialogs/database_commands.h"
#include "dialogs/dialog_focus.h"
#include "dialogs/dialog_skeleton.h"
#include "dialogs/font_combos.h"
#include "dialogs/messages.h"
#include "objects/colours.h"
#include "objects/object_combo_item.h"
#include "objects/size_fields.h"
#include "objects/text_properties.h"
#include "page/admin_controls.h"
#include "page/command_ids.h"
#include "page/object_clipboard.h"
#include "page/object_kinds.h"
#include "page/page_store.h"
#include "page/painter.h"
#include "page/shared_helpers.h"
#include "page/start_values.h"
#include "platform/numbers/numbers.h"
#include "program/canvas.h"
#include "program/startup.h"
#include "shell/main_window.h"

// Set on Init and cleared on Destroy only when it is still this window; while non-null,
// StartObjectProperties opens no second dialog.
ui::Window objectPropertiesDialog = nullptr;
ui::Window propertiesDialogFocus = nullptr;

namespace {

using namespace properties_ids;

// Unused `ids` slots stay zero, and ShowPropertyControlsForKind skips them.
struct FieldControls {
  PropertyField field;
  int ids[4];
};
// One property bit can govern several controls: kPropertyStyles enables or disables all four style
// combos together.
constexpr FieldControls kFieldControls[] = {
    {kPropertyX, {kX}},
    {kPropertyY, {kY}},
    {kPropertyWidth, {kWidth}},
    {kPropertyHeight, {kHeight}},
    {kPropertyFontSize, {kFontSize}},
    {kPropertyTransparent, {kTransparent}},
    {kPropertyAlignment, {kAlignment}},
    {kPropertyFace, {kFace}},
    {kPropertyText, {kText}},
    {kPropertyAngle, {kAngle}},
    {kPropertyCellWidth, {kCellWidth}},
    {kPropertyPenWidth, {kPenWidth}},
    {kPropertyLabel, {kLabelVisible}},
    {kPropertyCellCount, {kCellCount}},
    {kPropertyCellSpacing, {kCellSpacing}},
    {kPropertyOptionShape, {kOptionShape}},
    {kPropertyStyles, {kBold, kItalic, kUnderline, kStrikeOut}},
    {kPropertyDatabase, {kDatabaseField}},
};

// Nothing for a kind that keeps the enabling of the object shown before it.
std::optional<unsigned> EnabledFields(const PageObject& o) {
  // A kind with no entry in the kind table still gets its enabling from PropertyFieldsOf.
  if (const ObjectKindInfo* info = FindObjectKind(o.kind); info && info->keepsShownEnabling)
    return std::nullopt;
  return PropertyFieldsOf(o).edited;
}

bool SizeInMillimetres(const PageObject& o) {
  const ObjectKindInfo* info = FindObjectKind(o.kind);
  return info && info->sizeInMillimetres;
}

// Typed numbers are kept within what the page and the renderers can take: coordinates as
// far as the painter reaches, sizes within 16 bits, and the administrative controls' measures
// as their dialog allows. Font sizes and angles take any value of their fields.
constexpr long double kCoordinateLimit = kCoordinateReach;

// The value is clamped while still a long double, so ToInt32 only sees values inside the range; a
// typed width of -5 becomes 0.
int32_t Bounded(long double v, long double low, long double high) {
  return numbers::ToInt32(std::clamp(v, low, high));
}


// Slots past objectCount keep what an undo left there; they are not on the page.
PageObject* CurrentObject() {
  // Slots 0 and 1 are never objects. An in-range slot may still be empty (kind <= 0), so callers
  // check the kind too.
  if (currentObjectIndex < 2 || currentObjectIndex >= kStoreSlots || currentObjectIndex > objectCount)
    return nullptr;
  return &pageObjects[currentObjectIndex];
}

// The list: one line per live object, "005 - " and the start of its text.
void FillObjectList(ui::Window window) {
  ui::ListClear(window, kObjectList);
  // Capped at the last storage slot so that an objectCount above the store never indexes past
  // `pageObjects`.
  const int last = std::min<int32_t>(objectCount, kStoreSlots - 1);
  for (int slot = 2; slot <= last; ++slot) {
    const PageObject& o = pageObjects[slot];
    // Empty slots get no line, so line positions do not match slot numbers; lines are found by
    // their number prefix instead.
    if (o.kind <= 0) continue;
    // The zero-padded number is parsed back from the first three characters: slot 5 gives "005 -
    // ", and the combo is sorted, so lines stay in slot order.
    std::string line = numbers::FormatWithMask(slot, "000") + " - ";
    line += FixedFieldText(o.text).substr(0, 40);
    line += " ...";
    ui::ListAdd(window, kObjectList, line);
  }
}

// The line of the current object is chosen, found by its number since empty slots have no
// line. When the current slot is empty the first object becomes the current one, so the
// fields, the list and the buttons all speak of the same object.
void SelectCurrentInList(ui::Window window) {
  const std::string number = numbers::FormatWithMask(currentObjectIndex, "000") + " - ";
  // The prefix includes " - ", so "005 - " cannot match a longer number starting with 005.
  if (ui::ListSelectByPrefix(window, kObjectList, number) >= 0) return;
  if (ui::ListCount(window, kObjectList) == 0) {
    // With no objects at all, nothing is selected and currentObjectIndex is left as it was.
    ui::ListSelect(window, kObjectList, -1);
    return;
  }
  ui::ListSelect(window, kObjectList, 0);
  // The first line's three leading digits become the current slot, e.g. "012 - ..." gives 12.
  currentObjectIndex =
      numbers::ToInt16(numbers::NumericValueOfText(ui::ListText(window, kObjectList, 0).substr(0, 3)));
}

void AddChoices(ui::Window window, int id, std::initializer_list<const char*> items) {
  for (const char* item : items) ui::ListAdd(window, id, item);
}

void FillFixedCombos(ui::Window window) {
  for (int id : {kTransparent, kLabelVisible, kBold, kItalic, kUnderline, kStrikeOut})
    AddChoices(window, id, {"0 - no", "1 - s\xED"});
  AddChoices(window, kAlignment, {"1 - Izquierda", "2 - Derecha", "3 - Centro", "4 - Justificado"});
  AddChoices(window, kOptionShape, {"0 - Cuadrado", "1 - C\xEDrculo"});
}

// Selects line `index` when the combo has it, otherwise none (so "Aplicar" keeps the value).
void SelectLine(ui::Window window, int id, long long index) {
  // With no line selected, ComboValue returns nothing and WriteFields leaves that property
  // unchanged.
  ui::ListSelect(window, id, index >= 0 && index < ui::ListCount(window, id) ? static_cast<int>(index) : -1);
}

// The object's face; a face this machine does not offer is added to the list, so that it is
// shown and "Aplicar" writes it back unchanged.
void SelectFace(ui::Window window, std::string_view face) {
  // The font list is refilled on every load, so a face added for an earlier object does not stay
  // among the choices.
  FillFontCombo(window, kFace);
  if (face.empty()) {
    ui::ListSelect(window, kFace, -1);
    return;
  }
  for (int i = 0, n = ui::ListCount(window, kFace); i < n; ++i) {
    if (ui::ListText(window, kFace, i) == face) {
      ui::ListSelect(window, kFace, i);
      return;
    }
  }
  // When no exact name matches, the first face starting with the stored name is taken before a new
  // line is added.
  if (ui::ListSelectByPrefix(window, kFace, face) >= 0) return;
  // ListAdd gives the new line's index, which is selected at once.
  ui::ListSelect(window, kFace, ui::ListAdd(window, kFace, face));
}

void SetNumber(ui::Window window, int id, long double v) { ui::SetText(window, id, numbers::NumberText(v)); }

void LoadFields(ui::Window window, const PageObject& o) {
  ui::SetText(window, kKindName, ObjectKindName(o.kind));
  SetNumber(window, kX, o.x);
  SetNumber(window, kY, o.y);
  // Millimetre kinds show whole millimetres through the "####" mask, and the labels say so.
  // WriteFields reads the text back with fractions and converts it to pixels.
  if (SizeInMillimetres(o)) {
    ui::SetText(window, kWidth, numbers::FormatWithMask(o.width * numbers::kPixelToMillimetre, "####"));
    ui::SetText(window, kHeight, numbers::FormatWithMask(o.height * numbers::kPixelToMillimetre, "####"));
    ui::SetText(window, kWidthLabel, "Ancho en mm");
    ui::SetText(window, kHeightLabel, "Alto en mm");
  } else {
    SetNumber(window, kWidth, o.width);
    SetNumber(window, kHeight, o.height);
    ui::SetText(window, kWidthLabel, "Ancho");
    ui::SetText(window, kHeightLabel, "Alto");
  }
  const ObjectKindInfo* info = FindObjectKind(o.kind);
  // A kind may give its own label for the background swatch; otherwise the default text is shown.
  ui::SetText(window, kBackSwatchLabel,
              info && info->backColourLabel ? info->backColourLabel : "Color Fondo Texto");
  SetNumber(window, kFontSize, o.fontSize);
  ui::SetText(window, kText, FixedFieldText(o.text));
  SetNumber(window, kAngle, o.angle);
  SetNumber(window, kCellWidth, o.cellWidth);
  SetNumber(window, kPenWidth, o.penWidth);
  SetNumber(window, kCellCount, o.cellCount);
  SetNumber(window, kCellSpacing, o.cellSpacing);
  ui::SetText(window, kDatabaseField, FixedFieldText(o.databaseField));
  ui::SetText(window, kFillText, FixedFieldText(o.fillText));
  SelectLine(window, kTransparent, o.backColor == gfx::kTransparent ? 1 : 0);
  // Computed as long long so that an alignment below 131 gives a negative index, and therefore no
  // selection, instead of wrapping.
  SelectLine(window, kAlignment, static_cast<long long>(o.alignment) - 131);
  SelectFace(window, FixedFieldText(o.fontName));
  SelectLine(window, kLabelVisible, o.labelVisible);
  SelectLine(window, kOptionShape, o.optionShape);
  const int styleIds[4] = {kBold, kItalic, kUnderline, kStrikeOut};
  for (int i = 0; i < 4; ++i) SelectLine(window, styleIds[i], IsPropertyApplicable(o.fontStyle, int16_t(1 << i)));
  // A transparent background is painted as a white swatch; the transparent combo carries the
  // transparency itself.
  PaintSwatch(window, kBackSwatch, o.backColor == gfx::kTransparent ? gfx::kWhite : o.backColor);
  PaintSwatch(window, kForeSwatch, o.foreColor);
  PaintSwatch(window, kBorderSwatch, o.borderColor);
  PaintSwatch(window, kControlBackSwatch, o.controlBackColor);
}

// The value in the first character of a combo's chosen line; none while no line is chosen.
std::optional<int32_t> ComboValue(ui::Window window, int id) {
  if (ui::ListSelection(window, id) < 0) return std::nullopt;
  // Only the first character is read, which is enough because every fixed combo line begins with a
  // single digit.
  return numbers::ToInt32(numbers::NumericValueOfText(ui::Text(window, id).substr(0, 1)));
}

long double EditValue(ui::Window window, int id) { return FieldNumber(window, id); }

// Each property is written only when its bit is set in `written`. The font fields (size, face,
// styles, angle) come before the kPropertyFont step, so the rebuilt font handle uses the new
// values.
void WriteFields(ui::Window window, PageObject& o, unsigned written) {
  if (written & kPropertyX)
    o.x = Bounded(EditValue(window, kX), -kCoordinateLimit, kCoordinateLimit);
  if (written & kPropertyY)
    o.y = Bounded(EditValue(window, kY), -kCoordinateLimit, kCoordinateLimit);
  if (SizeInMillimetres(o)) {
    // Millimetres as typed, fractions included, become pixels.
    auto pixels = [&](int id) {
      const long double mm = numbers::NumericValueOfText(ui::Text(window, id));
      // Rounded half-even before clamping, so a fraction of a pixel never pushes a size past the
      // limit unrounded.
      return Bounded(numbers::RoundHalfEven(mm * numbers::kMillimetreToPixel), 0, kLargestSizePixels);
    };
    if (written & kPropertyWidth) o.width = pixels(kWidth);
    if (written & kPropertyHeight) o.height = pixels(kHeight);
  } else {
    if (written & kPropertyWidth)
      o.width = Bounded(EditValue(window, kWidth), 0, kLargestSizePixels);
    if (written & kPropertyHeight)
      o.height = Bounded(EditValue(window, kHeight), 0, kLargestSizePixels);
  }
  if (written & kPropertyFontSize)
    o.fontSize = numbers::ToInt16(EditValue(window, kFontSize));
  if (written & kPropertyTransparent) {
    if (std::optional<int32_t> v = ComboValue(window, kTransparent)) {
      // Choosing 1 makes the background transparent. Choosing 0 only replaces the transparent
      // value, with white, so an existing real colour is kept.
      if (*v == 1)
        o.backColor = gfx::kTransparent;
      else if (*v == 0 && o.backColor == gfx::kTransparent)
        o.backColor = gfx::kWhite;
    }
  }
  if (written & kPropertyAlignment)
    if (std::optional<int32_t> v = ComboValue(window, kAlignment)) o.alignment = static_cast<int16_t>(130 + *v);
  if (written & kPropertyFace) SetFixedField(o.fontName, ui::Text(window, kFace));
  if (written & kPropertyText) SetFixedField(o.text, ui::Text(window, kText));
  // The angle is not clamped; it takes any value the field converts to.
  if (written & kPropertyAngle) o.angle = numbers::ToInt32(EditValue(window, kAngle));
  if (written & kPropertyCellWidth)
    o.cellWidth = Bounded(EditValue(window, kCellWidth), 0, kAdminMaxSize);
  if (written & kPropertyPenWidth)
    o.penWidth = Bounded(EditValue(window, kPenWidth), 0, kAdminMaxPenWidth);
  if (written & kPropertyCellCount)
    o.cellCount = Bounded(EditValue(window, kCellCount), 0, kAdminMaxCellCount);
  if (written & kPropertyCellSpacing)
    o.cellSpacing = static_cast<int16_t>(Bounded(EditValue(window, kCellSpacing), 0, kAdminMaxSize));
  if (written & kPropertyLabel)
    if (std::optional<int32_t> v = ComboValue(window, kLabelVisible)) o.labelVisible = *v;
  if (written & kPropertyOptionShape)
    if (std::optional<int32_t> v = ComboValue(window, kOptionShape)) o.optionShape = *v;
  if (written & kPropertyDatabase) SetFixedField(o.databaseField, ui::Text(window, kDatabaseField));
  if (written & kPropertyStyles) {
    // The four combos set the bits 1 to 8; any other bit of the style (the leading) stays.
    const int ids[4] = {kBold, kItalic, kUnderline, kStrikeOut};
    // Clearing the low four bits keeps every higher bit. For example, style 0x25 with Bold "0",
    // Italic "1" and the other two combos unselected gives 0x20|2|4 = 0x26, because underline
    // keeps its old bit.
    int32_t style = o.fontStyle & ~15;
    for (int i = 0; i < 4; ++i) {
      std::optional<int32_t> v = ComboValue(window, ids[i]);
      const bool on = v ? *v == 1 : (o.fontStyle & (1 << i)) != 0;
      if (on) style |= 1 << i;
    }
    o.fontStyle = style;
  }
  // Tested on its own bit, separately from the fields above, so a kind can rebuild its font
  // without the face or size being editable.
  if (written & kPropertyFont) {
    // Angled texts take the same font rule as when they are inserted and painted.
    const ObjectKindInfo* info = FindObjectKind(o.kind);
    // Only kinds whose angle turns the font, and only at a non-zero angle, get an angled font.
    const bool angled = info && info->angleTurnsFont && o.angle != 0;
    o.fontHandle =
        MakeSystemFont(FixedFieldText(o.fontName), o.fontSize, o.fontStyle, angled ? 1 : 0, angled ? o.angle : 0);
  }
}

// The page with the current object marked, shown on the canvas.
void RepaintWithCurrentMarked() {
  // Without both bitmaps nothing is drawn.
  if (!pageBitmap || !canvasBitmap) return;
  ClearGraphicTarget(*pageBitmap);
  // The page is redrawn from scratch into its bitmap, then the canvas is cleared and refreshed at
  // the current scroll offset before being shown.
  PaintDesignerPage(*pageBitmap, 7);
  DrawPageBackground(*pageBitmap, 0);
  ClearGraphicTarget(*canvasBitmap);
  RefreshCanvas(0, scrollOffset());
  ShowCanvasBitmap();
}

void ShowCopiedCount(ui::Window window) {
  ui::SetText(window, kCopiedCount, "Objetos copiados " + numbers::NumberText(clipboardCount));
}

// The member pointer lets one routine serve all four colours. The picker starts from the object's
// current colour; when nothing is picked, the object, swatch and page stay as they were.
void TakeSwatchColour(ui::Window window, int swatch, gfx::Colour PageObject::*field) {
  PageObject* o = CurrentObject();
  if (!o || o->kind <= 0) return;
  gfx::Colour c = o->*field;
  if (!TakePickedColour(c)) return;
  o->*field = c;
  PaintSwatch(window, swatch, c);
  RepaintWithCurrentMarked();
}

void DeleteAfterAsking(ui::Window window) {
  const PageObject* o = CurrentObject();
  if (!o || o->kind <= 0) return;
  if (ui::MessageBox(window, "Esta seguro que quiere borrar el objeto actual ... ?", kMessageTitle,
                     ui::Buttons::YesNo) != ui::Answer::Yes)
    return;
  DeleteCurrentObject();
  // Applying also refills the object list and reselects its current line, so the deleted object's
  // line disappears.
  ApplyObjectProperties(window);
  // The deleted object leaves the page at once, and the fields show the object now current.
  ShowPropertyControlsForKind(window);
  RepaintWithCurrentMarked();
}

// Back to the main window as it was: its mouse mode, its menu bar with the marks and the
// greyed items the commands had set.
void RestoreMainWindow(ui::Window mainWindow) {
  // The saved mouse mode comes back even when the owner window is already gone.
  leftMouseMode = savedLeftMouseMode;
  if (!mainWindow || !ui::IsWindow(mainWindow)) return;
  // The menu bar is rebuilt because StartObjectProperties removed it; the marks below then restore
  // its checked items.
  BuildMainMenu(mainWindow);
  ui::CheckMenuItem(mainWindow, kCommandLeftNone, leftMouseMode == kLeftNone);
  ui::CheckMenuItem(mainWindow, kCommandLeftMove, leftMouseMode == kLeftMove);
  ui::CheckMenuItem(mainWindow, kCommandLeftEdit, leftMouseMode == kLeftEdit);
  ui::CheckMenuItem(mainWindow, kCommandRightFavourites, rightMouseMode == kRightFavourites);
  ui::CheckMenuItem(mainWindow, kCommandRightCaptureColour, rightMouseMode == kRightCaptureColour);
  // The six ruler flags map to six consecutive command ids starting at kCommandRulerMm.
  for (int i = 0; i < 6; ++i)
    ui::CheckMenuItem(mainWindow, kCommandRulerMm + i, rulerFlags[i] == 1);
  ui::CheckMenuItem(mainWindow, kCommandAxes, axesOn == 1);
  EnableDatabaseMenuItems(mainWindow);
}

void Initialise(ui::Window window) {
  // Published first, so that StartObjectProperties refuses a second dialog from now on.
  objectPropertiesDialog = window;
  propertiesDialogFocus = nullptr;
  ui::SetBackColour(window, 0, gfx::kWhite);
  // Both owner-drawn combos take the font combo's item height.
  ui::SetItemHeight(window, kObjectList, FontComboItemHeight());
  ui::SetItemHeight(window, kFace, FontComboItemHeight());
  // The list must be filled before SelectCurrentInList, which may change the current object, and
  // that must happen before ShowPropertyControlsForKind loads the current object.
  FillObjectList(window);
  FillFixedCombos(window);
  SelectCurrentInList(window);
  ShowPropertyControlsForKind(window);
  ShowCopiedCount(window);
  RepaintWithCurrentMarked();
}

void OnCommand(ui::Window window, int id, intptr_t code) {
  switch (id) {
    case kObjectList:
      if (code != ui::kSelChange) break;
      // The chosen line's three leading digits become the current slot; fields and enabling are
      // then reloaded for it.
      currentObjectIndex = numbers::ToInt16(numbers::NumericValueOfText(ui::Text(window, kObjectList).substr(0, 3)));
      ShowPropertyControlsForKind(window);
      RepaintWithCurrentMarked();
      break;
    case kFace:
      // The chosen face is stored in `workingTextFontName` as soon as it is picked, without
      // waiting for "Aplicar".
      if (code == ui::kSelChange || code == ui::kSelEndOk) workingTextFontName = ui::Text(window, kFace);
      break;
    case kBackSwatch:
      if (code == ui::kClicked) TakeSwatchColour(window, kBackSwatch, &PageObject::backColor);
      break;
    case kForeSwatch:
      if (code == ui::kClicked) TakeSwatchColour(window, kForeSwatch, &PageObject::foreColor);
      break;
    case kBorderSwatch:
      if (code == ui::kClicked) TakeSwatchColour(window, kBorderSwatch, &PageObject::borderColor);
      break;
    case kControlBackSwatch:
      if (code == ui::kClicked) TakeSwatchColour(window, kControlBackSwatch, &PageObject::controlBackColor);
      break;
    case kApply:
      // IsButtonPress filters out notifications other than a press, such as focus changes.
      if (!IsButtonPress(id, code, kApply)) break;
      ApplyObjectProperties(window);
      RepaintWithCurrentMarked();
      TellCharactersLost(window);
      // Reloading after the write shows the values as stored, e.g. a clamped width, rather than as
      // typed.
      ShowPropertyControlsForKind(window);
      break;
    case kCopy:
      if (!IsButtonPress(id, code, kCopy)) break;
      // Only a live object is copied, but the copied count is shown again either way.
      if (const PageObject* o = CurrentObject(); o && o->kind > 0) CopyCurrentObjectToClipboard();
      ShowCopiedCount(window);
      break;
    case kDelete:
      if (IsButtonPress(id, code, kDelete)) DeleteAfterAsking(window);
      break;
    default:
      break;
  }
}

// Set by ShowObjectPropertiesDialog; it is the window whose menu and mouse mode are restored on
// Close.
ui::Window propertiesOwner = nullptr;

// Lets ResetObjectPropertiesState put the three dialog globals back to their start values.
StartValues startValues(objectPropertiesDialog, propertiesDialogFocus, propertiesOwner);

}  // namespace

const char* ObjectKindName(int32_t kind) {
  const ObjectKindInfo* info = FindObjectKind(kind);
  // An unknown kind gives an empty name.
  return info ? info->name : "";
}

// A bit that is zero or negative never counts as set; the 1 or 0 result doubles as a yes/no combo
// line.
int32_t IsPropertyApplicable(int32_t mask, int16_t bit) { return bit > 0 && (mask & bit) != 0 ? 1 : 0; }

void StartObjectProperties(ui::Window mainWindow) {
  // While a dialog exists, a second start does nothing and the main window keeps its menu.
  if (objectPropertiesDialog) return;
  // Without its menu bar the main window cannot start a second one.
  ui::SetMenuBar(mainWindow, {});
  // The saved mode is what RestoreMainWindow puts back on Close.
  savedLeftMouseMode = leftMouseMode;
  leftMouseMode = kLeftProperties;
  ShowObjectPropertiesDialog(mainWindow);
}

ui::Window ShowObjectPropertiesDialog(ui::Window parent) {
  // Without a parent the dialog is owned by `mainDialog`.
  propertiesOwner = parent ? parent : mainDialog;
  ui::DialogTemplate t;
  t.caption = "Propiedades objetos";
  t.x = 227;
  t.y = 128;
  t.w = 376;
  t.h = 716;
  t.units = ui::Units::Pixels;
  t.font = "MS Sans Serif";
  t.points = 9;
  t.topmost = true;
  t.toolWindow = true;

  struct Row {
    int labelId;
    const char* label;
    int fieldId;
    ui::Kind kind;
  };
  // Each row puts its label on the left and its field on the right, at the same height.
  static const Row kRows[] = {
      {7702, "Objeto", kKindName, ui::Kind::Label},
      {7704, "Posici\xF3n X", kX, ui::Kind::Edit},
      {7706, "Posici\xF3n Y", kY, ui::Kind::Edit},
      {kWidthLabel, "Ancho", kWidth, ui::Kind::Edit},
      {kHeightLabel, "Alto", kHeight, ui::Kind::Edit},
      {7712, "Tama\xF1o Fuente", kFontSize, ui::Kind::Edit},
      {7714, "Transparente", kTransparent, ui::Kind::DropList},
      {7720, "Alineamiento", kAlignment, ui::Kind::DropList},
      {7722, "Fuente", kFace, ui::Kind::DropList},
      {7724, "Texto Principal", kText, ui::Kind::Edit},
      {7726, "Grado Inclinaci\xF3n", kAngle, ui::Kind::Edit},
      {7728, "Ancho Celdillas", kCellWidth, ui::Kind::Edit},
      {7730, "Tama\xF1o pluma", kPenWidth, ui::Kind::Edit},
      {7732, "Etiqueta", kLabelVisible, ui::Kind::DropList},
      {7734, "N\xFAmero de celdillas", kCellCount, ui::Kind::Edit},
      {7736, "Separaci\xF3n Celdillas", kCellSpacing, ui::Kind::Edit},
      {7738, "Tipo Forma Opci\xF3n", kOptionShape, ui::Kind::DropList},
      {7740, "Relleno Control Adm.", kFillText, ui::Kind::Label},
      {kBackSwatchLabel, "Color Fondo Texto", kBackSwatch, ui::Kind::Graphic},
      {7748, "Color Fuente Texto", kForeSwatch, ui::Kind::Graphic},
      {7750, "Color Borde ", kBorderSwatch, ui::Kind::Graphic},
      {7752, "Negrita", kBold, ui::Kind::DropList},
      {7754, "It\xE1lica", kItalic, ui::Kind::DropList},
      {7756, "Subrayado", kUnderline, ui::Kind::DropList},
      {7758, "Tachado", kStrikeOut, ui::Kind::DropList},
      {7761, "Color Fondo Control", kControlBackSwatch, ui::Kind::Graphic},
      {7763, "Etiqueta Base Datos", kDatabaseField, ui::Kind::Edit},
  };
  constexpr int kLabelX = 6, kLabelW = 168, kFieldX = 178, kFieldW = 192, kFirstRow = 44, kRowStep = 22;
  // Sorted, owner-drawn list at the top; its 240 pixels are the dropped-down height.
  t.controls.push_back({ui::Kind::DropList, kObjectList, "", 6, 6, 364, 240, ui::kSorted | ui::kOwnerDraw,
                        "MS Sans Serif", 12, true});
  int y = kFirstRow;
  for (const Row& r : kRows) {
    t.controls.push_back({ui::Kind::Label, r.labelId, r.label, kLabelX, y + 2, kLabelW, 18});
    switch (r.kind) {
      case ui::Kind::Edit:
        // The fields take the system's plain font.
        t.controls.push_back({ui::Kind::Edit, r.fieldId, "", kFieldX, y, kFieldW, 20, ui::kBorder, "MS Sans Serif", 8,
                              false});
        break;
      case ui::Kind::DropList:
        // Only the face combo is owner-drawn and sorted; the fixed combos keep the order in which
        // they are filled.
        t.controls.push_back({ui::Kind::DropList, r.fieldId, "", kFieldX, y, kFieldW, 160,
                              r.fieldId == kFace ? ui::kOwnerDraw | ui::kSorted : 0u});
        break;
      case ui::Kind::Graphic:
        // The notify style makes a click on a swatch reach OnCommand as kClicked, which opens the
        // colour picker.
        t.controls.push_back({ui::Kind::Graphic, r.fieldId, "", kFieldX, y + 1, 60, 18, ui::kBorder | ui::kNotify});
        break;
      default:
        // Label rows, i.e. the kind name and the fill text, get a read-only label as their field.
        t.controls.push_back({ui::Kind::Label, r.fieldId, "", kFieldX, y + 2, kFieldW, 18});
        break;
    }
    y += kRowStep;
  }
  // Rows run from y = 44 in 22-pixel steps; after 27 rows y is 44+27*22 = 638. The gap moves it to
  // 646 for "Copiar", then 680 for the last buttons, whose 28-pixel height ends at 708, inside the
  // 716-pixel window.
  y += 8;
  t.controls.push_back({ui::Kind::Button, kCopy, "Copiar Objeto", 6, y, 150, 26});
  t.controls.push_back({ui::Kind::Label, kCopiedCount, "Objetos copiados ", 166, y + 4, 204, 18});
  y += 34;
  t.controls.push_back({ui::Kind::Button, kApply, "Aplicar", 6, y, 150, 28});
  t.controls.push_back({ui::Kind::Button, kDelete, "Borrar un objeto", 220, y, 150, 28});
  // Modeless: this returns at once, and the dialog procedure handles everything after.
  return ui::ShowModeless(t, propertiesOwner, ObjectPropertiesDlgProc);
}

intptr_t ObjectPropertiesDlgProc(ui::Window window, ui::Msg msg, intptr_t first, intptr_t second) {
  switch (msg) {
    case ui::Msg::Init:
      Initialise(window);
      break;
    case ui::Msg::Activate:
    case ui::Msg::Deactivate:
      // The focused control is remembered on deactivation and given back on activation.
      KeepFocusAcrossActivation(window, msg, propertiesDialogFocus);
      break;
    case ui::Msg::Close:
      RestoreMainWindow(propertiesOwner);
      return 0;   // the window closes
    case ui::Msg::Destroy:
      // Cleared only when it is this window, so a newer dialog's registration is not lost.
      if (objectPropertiesDialog == window) objectPropertiesDialog = nullptr;
      propertiesDialogFocus = nullptr;
      break;
    case ui::Msg::Command:
      // The low 16 bits of `first` carry the control id; `second` carries the notification code.
      OnCommand(window, static_cast<int>(first & 0xFFFF), second);
      break;
    case ui::Msg::DrawItem: {
      const auto* item = reinterpret_cast<const ui::DrawItemInfo*>(second);
      if (!item) break;
      if (item->controlId == kFace) DrawFontComboItem(*item);
      if (item->controlId == kObjectList) DrawObjectComboItem(*item);
      // Returning 1 reports the item as drawn, even for a control neither branch draws.
      return 1;
    }
    default:
      break;
  }
  return 0;
}

void ShowPropertyControlsForKind(ui::Window dialog) {
  const PageObject* o = CurrentObject();
  // With no current object, a default-constructed object is loaded, so the fields show its empty
  // values.
  const PageObject empty{};
  const PageObject& object = o ? *o : empty;
  // When the kind keeps the earlier enabling, the controls are left as they are but the values are
  // still loaded.
  if (std::optional<unsigned> enabled = EnabledFields(object)) {
    for (const FieldControls& f : kFieldControls)
      for (int id : f.ids)
        if (id != 0) ui::Enable(dialog, id, (*enabled & f.field) != 0);
  }
  LoadFields(dialog, object);
  // The fields hold the object's own texts now: what typed ones lost has been told.
  ui::ForgetCharactersLost(dialog);
}

void ApplyObjectProperties(ui::Window dialog) {
  // Only a live current object is written, but the list is refilled and reselected in every case,
  // so text changes show in its lines.
  if (PageObject* o = CurrentObject(); o && o->kind > 0)
    WriteFields(dialog, *o, PropertyFieldsOf(*o).written);
  FillObjectList(dialog);
  SelectCurrentInList(dialog);
}

// Puts the dialog, focus and owner globals back to the values they started with.
void ResetObjectPropertiesState() { startValues.Restore(); }
