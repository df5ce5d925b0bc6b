/*
 * Adds a text-style editor's controls to a host dialog, each at an id offset by `base`: face and
 * size lists, five style checks, a preview, and background and foreground choosers with swatches.
 * The editor keeps two TextStyle copies. OpenTextStyle copies `accepted` into `working` and fills
 * the controls. TextStyleCommand changes `working` and redraws the preview, and a colour picked
 * onto a swatch may also go into `accepted`. AcceptTextStyle then copies `working` into
 * `accepted`, and RevertTextStyle copies it back.
 */
#include "dialogs/text_style_controls.h"

#include "dialogs/dialog_skeleton.h"
#include "dialogs/font_combos.h"
#include "page/shared_helpers.h"
#include "platform/numbers/numbers.h"

namespace {

// The chooser's colour goes into the working copy only; the preview is redrawn only when a colour
// was chosen, not after a cancel.
void ChooseInto(const TextStyleEditor& e, ui::Window window, gfx::Colour& working, int swatch) {
  if (ChooseSwatchColour(window, swatch, e.customColours, working)) DrawTextStylePreview(e, window);
}

// A colour picked on the canvas or palette goes into working, and also into accepted when
// pickedColourAccepted is set, so a later RevertTextStyle keeps it.
void TakePickedInto(const TextStyleEditor& e, ui::Window window, gfx::Colour& accepted, gfx::Colour& working,
                    int swatch) {
  if (!TakePickedSwatchColour(window, swatch, working)) return;
  if (e.pickedColourAccepted) accepted = working;
  DrawTextStylePreview(e, window);
}

}  // namespace

// Sums the flag of each bit that is exactly 1; any other value counts as unset. Bits {1,0,1,0,0}
// give kStyleBold + kStyleUnderline.
int32_t StyleFlagsOf(const std::array<int32_t, 5>& bits) {
  constexpr std::array<int32_t, 5> kValues = {kStyleBold, kStyleItalic, kStyleUnderline,
                                              kStyleStrikeOut, kStyleLeading};
  int32_t flags = 0;
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == 1) flags += kValues[i];
  return flags;
}

// Appends 19 controls, each at base plus an offset; two editors in one dialog need bases far
// enough apart that their ids, up to base + 250, never overlap.
void AddTextStyleControls(std::vector<ui::Control>& controls, int base) {
  const int b = base;
  controls.insert(
      controls.end(),
      {
          {ui::Kind::Label, b + 90, "Tipo de Fuente", 8, 8, 312, 16, ui::kCentred},
          {ui::Kind::DropList, b + kTextStyleFace, "", 8, 24, 304, 24, ui::kOwnerDraw | ui::kSorted | ui::kSunken},
          {ui::Kind::Label, b + 110, "Tama\xF1o", 314, 7, 120, 13, ui::kCentred},
          {ui::Kind::DropList, b + kTextStyleSize, "", 314, 24, 120, 24, ui::kExtendedUi},
          {ui::Kind::CheckBox, b + kTextStyleChecks[0], "Negrita", 32, 72, 96, 24},
          {ui::Kind::CheckBox, b + kTextStyleChecks[1], "Italica", 32, 96, 96, 24},
          {ui::Kind::CheckBox, b + kTextStyleChecks[2], "Subrayado", 32, 120, 96, 24},
          {ui::Kind::CheckBox, b + kTextStyleChecks[3], "Tachado", 32, 144, 96, 24},
          {ui::Kind::CheckBox, b + kTextStyleChecks[4], "Leading", 32, 168, 96, 24},
          {ui::Kind::GroupFrame, b + 190, "Estilos", 8, 56, 136, 144},
          {ui::Kind::Graphic, b + kTextStylePreview, "", 152, 64, 280, 136, ui::kBorder},
          {ui::Kind::Label, b + kTextStyleBackLabel, "Color de fondo", 0, 216, 152, 24, 0, "MS Sans Serif", 14},
          {ui::Kind::Button, b + kTextStyleBackChooser, "...", 151, 208, 56, 32, 0, "MS Sans Serif", 18},
          {ui::Kind::Graphic, b + kTextStyleBackSwatch, "", 216, 208, 32, 32, ui::kBorder | ui::kNotify},
          {ui::Kind::Button, b + kTextStyleForeChooser, "...", 151, 249, 56, 32, 0, "MS Sans Serif", 18},
          {ui::Kind::Label, b + 250, "Color de fuente", 0, 257, 152, 24, 0, "MS Sans Serif", 14},
          {ui::Kind::Graphic, b + kTextStyleForeSwatch, "", 216, 249, 32, 32, ui::kBorder | ui::kNotify},
          {ui::Kind::Button, b + kTextStyleCancelar, "Cancelar", 256, 208, 72, 32},
          {ui::Kind::DefaultButton, b + kTextStyleAceptar, "Aceptar", 256, 250, 72, 32},
      });
}

void OpenTextStyle(const TextStyleEditor& e, ui::Window window) {
  // Working starts as a copy of accepted, so the controls show the accepted style and edits left
  // from an earlier opening are dropped.
  RevertTextStyle(e);
  const int face = e.base + kTextStyleFace, size = e.base + kTextStyleSize;
  // The face list is owner-drawn, so its line height is set before it is filled; DrawTextStyleItem
  // draws each line.
  ui::SetItemHeight(window, face, FontComboItemHeight());
  FillFontCombo(window, face);
  SelectFontFace(window, face, e.working.fontName);
  FillFontSizeCombo(window, size, kComboFontSizeHigh);
  PaintSwatch(window, e.base + kTextStyleBackSwatch, e.working.backColour);
  PaintSwatch(window, e.base + kTextStyleForeSwatch, e.working.foreColour);
  for (size_t i = 0; i < kTextStyleChecks.size(); ++i)
    ui::SetCheck(window, e.base + kTextStyleChecks[i], e.accepted.styleBits[i] == 1);
  SelectFontSize(window, size, e.accepted.fontSize);
}

void AcceptTextStyle(const TextStyleEditor& e) {
  // The working face is cut too, so that both copies stay equal.
  if (e.working.fontName.size() > e.fontNameMaxChars) e.working.fontName.resize(e.fontNameMaxChars);
  e.accepted = e.working;
}

void RevertTextStyle(const TextStyleEditor& e) { e.working = e.accepted; }

void DrawTextStylePreview(const TextStyleEditor& e, ui::Window window) {
  const int id = e.base + kTextStylePreview;
  gfx::Surface& s = ui::ControlSurface(window, id);
  gfx::Select(s);
  // A transparent background is no colour to clear to.
  const TextStyle& w = e.working;
  // With previewOnBackColour the surface is cleared to the background colour and the text is drawn
  // on transparent. Otherwise it is cleared to white and the text carries its own background. A
  // negative, transparent background clears to white.
  gfx::Clear(s, e.previewOnBackColour && w.backColour >= 0 ? w.backColour : gfx::kWhite);
  gfx::SelectFont(s, MakeSystemFont(w.fontName, w.fontSize, StyleFlagsOf(w.styleBits)));
  gfx::SetForeColour(s, w.foreColour);
  gfx::SetBackColour(s, e.previewOnBackColour ? gfx::kTransparent : w.backColour);
  gfx::MoveTo(s, 4, 4);
  gfx::Print(s, "Prueba");
  ui::Redraw(window, id);
}

bool TextStyleCommand(const TextStyleEditor& e, ui::Window window, int id, intptr_t code) {
  // Check boxes come first; each stores 1 or 0 in its style bit, in the same order StyleFlagsOf
  // uses.
  for (size_t i = 0; i < kTextStyleChecks.size(); ++i) {
    if (id == e.base + kTextStyleChecks[i]) {
      e.working.styleBits[i] = ui::Checked(window, id) ? 1 : 0;
      DrawTextStylePreview(e, window);
      return true;
    }
  }
  switch (id - e.base) {
    case kTextStyleFace:
      // The face name follows every selection change, but the preview is redrawn only on a
      // confirmed choice.
      if (code == ui::kSelChange || code == ui::kSelEndOk)
        e.working.fontName = ui::Text(window, id);
      if (code == ui::kSelEndOk) DrawTextStylePreview(e, window);
      return true;
    case kTextStyleSize:
      // The size is read only on a confirmed choice; the parsed text is narrowed to int16_t.
      if (code != ui::kSelEndOk) return true;
      e.working.fontSize = numbers::ToInt16(numbers::NumericValueOfText(ui::Text(window, id)));
      DrawTextStylePreview(e, window);
      return true;
    case kTextStyleBackChooser:
      // Only a press opens the chooser; the button's other notifications are absorbed.
      if (IsPressCode(code))
        ChooseInto(e, window, e.working.backColour, e.base + kTextStyleBackSwatch);
      return true;
    case kTextStyleForeChooser:
      if (IsPressCode(code))
        ChooseInto(e, window, e.working.foreColour, e.base + kTextStyleForeSwatch);
      return true;
    case kTextStyleBackSwatch:
      // Any notification from a swatch takes the picked colour, if one has been picked.
      TakePickedInto(e, window, e.accepted.backColour, e.working.backColour, id);
      return true;
    case kTextStyleForeSwatch:
      TakePickedInto(e, window, e.accepted.foreColour, e.working.foreColour, id);
      return true;
    // false tells the host dialog that the id is not the editor's, so the host still handles its
    // own controls, Aceptar and Cancelar among them.
    default:
      return false;
  }
}

void DrawTextStyleItem(const TextStyleEditor& e, intptr_t second) {
  // `second` carries the draw-item record's address; only lines of this editor's face list are
  // drawn here, and other owner-drawn controls are left to the host.
  const auto* item = reinterpret_cast<const ui::DrawItemInfo*>(second);
  if (item && item->controlId == e.base + kTextStyleFace) DrawFontComboItem(*item);
}
