/*
 * Gives dialogs a shared message handler, plus small helpers for buttons, swatches, number fields,
 * lists and bitmaps. RunDialogSkeleton first lets keepOpen refuse a close, then lets
 * HandleDialogSkeleton keep the flags and the focus, and only then hands the message to the
 * dialog's own handlers. When a cancel id is named, the close box becomes a click of that button.
 */
#include "dialogs/dialog_skeleton.h"

#include "dialogs/dialog_focus.h"
#include "dialogs/messages.h"
#include "dialogs/picked_colours.h"
#include "page/start_values.h"
#include "platform/numbers/numbers.h"

namespace {
bool chooserOpen = false;

StartValues startValues(chooserOpen);
}  // namespace

namespace {

// True when the message is fully handled (Esc or the close box); Init, Activate, Deactivate
// and Destroy also go on to the dialog's handlers.
bool HandleDialogSkeleton(DialogSkeleton& d, ui::Window window, ui::Msg msg) {
  switch (msg) {
    case ui::Msg::Init:
      // Set on Init and cleared on Destroy, so the open flag holds for as long as the dialog's
      // window lives.
      if (d.openFlag) *d.openFlag = 1;
      if (d.acceptedFlag) *d.acceptedFlag = 0;
      d.focusBeforeDeactivation = nullptr;
      return false;
    case ui::Msg::Activate:
    case ui::Msg::Deactivate:
      KeepFocusAcrossActivation(window, msg, d.focusBeforeDeactivation);
      return false;
    case ui::Msg::Close:
      // Sent as a click, so the dialog's command handler ends the dialog the way its cancel button
      // would.
      if (d.cancelId != 0)
        ui::SendMessage(window, ui::Msg::Command, d.cancelId, ui::kClicked);
      else
        ui::EndDialog(window, ui::kCancel);
      return true;
    case ui::Msg::Destroy:
      if (d.openFlag) *d.openFlag = 0;
      d.focusBeforeDeactivation = nullptr;
      return false;
    default:
      return false;
  }
}

}  // namespace

intptr_t RunDialogSkeleton(DialogSkeleton& d, const DialogHandlers& h, ui::Window window,
                           ui::Msg msg, intptr_t first, intptr_t second) {
  // A keepOpen that returns true swallows the close before the skeleton or any handler sees it.
  if (msg == ui::Msg::Close && h.keepOpen && h.keepOpen(window)) return 1;
  if (HandleDialogSkeleton(d, window, msg)) return 1;
  switch (msg) {
    case ui::Msg::Init:
      if (h.init) h.init(window);
      return 0;
    case ui::Msg::Command:
      // A command's first carries its control's id in the low word.
      if (h.command) h.command(window, static_cast<int>(first & 0xFFFF), second);
      return 0;
    case ui::Msg::Destroy:
      if (h.destroy) h.destroy(window);
      return 0;
    default:
      return h.other ? h.other(window, msg, first, second) : 0;
  }
}

bool IsPressCode(intptr_t code) { return code == ui::kClicked || code == 1; }

// Only the low word of first is compared, so 0x00010005 matches id 5.
bool IsButtonPress(intptr_t first, intptr_t second, int id) { return (first & 0xFFFF) == id && IsPressCode(second); }

void FinishDialog(const DialogSkeleton& d, ui::Window window, bool accepted) {
  // Only an accepted dialog reports lost characters, and it does so before its flag is set and the
  // dialog ends.
  if (accepted) TellCharactersLost(window);
  if (d.acceptedFlag) *d.acceptedFlag = accepted ? 1 : 0;
  ui::EndDialog(window, accepted ? ui::kOk : ui::kCancel);
}

void PaintSwatch(ui::Window dialog, int id, gfx::Colour colour) {
  // A negative colour paints the swatch white.
  gfx::Clear(ui::ControlSurface(dialog, id), colour < 0 ? gfx::kWhite : colour);
  ui::Redraw(dialog, id);
}

bool TakePickedColour(gfx::Colour& into) {
  if (pickedColour < 0) return false;
  into = pickedColour;
  return true;
}

gfx::Colour ChooseColourFor(ui::Window owner, std::array<gfx::Colour, 16>& customTable) {
  // While a chooser is open, a second call returns -1 at once, which ChooseSwatchColour takes as
  // nothing chosen.
  if (chooserOpen) return -1;
  chooserOpen = true;
  gfx::Colour c = ui::ChooseColour(owner, 0x808080, customTable);
  chooserOpen = false;
  return c;
}

bool ChooseSwatchColour(ui::Window dialog, int swatch, std::array<gfx::Colour, 16>& customTable,
                        gfx::Colour& into) {
  const gfx::Colour c = ChooseColourFor(dialog, customTable);
  if (c == -1) return false;
  into = c;
  PaintSwatch(dialog, swatch, c);
  return true;
}

bool TakePickedSwatchColour(ui::Window dialog, int swatch, gfx::Colour& into) {
  if (!TakePickedColour(into)) return false;
  PaintSwatch(dialog, swatch, into);
  return true;
}

long double FieldNumber(ui::Window dialog, int id) {
  // Rounds half to even, so "2.5" gives 2 and "3.5" gives 4.
  return numbers::RoundHalfEven(numbers::NumericValueOfText(ui::Text(dialog, id)));
}

// Reads only the first two characters of the line.
long double ListLineNumber(std::string_view line) { return numbers::NumericValueOfText(line.substr(0, 2)); }

void SelectListLine(ui::Window dialog, int id, int index) {
  // An index outside the list passes -1 in its place.
  ui::ListSelect(dialog, id, index >= 0 && index < ui::ListCount(dialog, id) ? index : -1);
}

void RemakeDialogBitmap(gfx::Surface*& bitmap, int width, int height) {
  // Any old bitmap is released before the new one takes the pointer.
  ReleaseDialogBitmap(bitmap);
  bitmap = gfx::MakeBitmap(width, height);
}

void ReleaseDialogBitmap(gfx::Surface*& bitmap) {
  // Leaves the pointer null, so a second call releases nothing.
  if (bitmap) gfx::ReleaseBitmap(bitmap);
  bitmap = nullptr;
}

void ShowBitmapIn(ui::Window dialog, int id, const gfx::Surface& bitmap) {
  gfx::Copy(ui::ControlSurface(dialog, id), 0, 0, bitmap);
  ui::Redraw(dialog, id);
}

std::string LineBreaksToBlanks(std::string_view text) {
  // One pass gives what replacing CR LF, then CR, then LF gives.
  std::string s;
  s.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR LF pair is skipped to its LF, so "a\r\nb\rc" gives "a b c", with one blank for each
    // break.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    s.push_back(text[i] == '\r' || text[i] == '\n' ? ' ' : text[i]);
  }
  return s;
}

// Puts chooserOpen back to its start value.
void ResetDialogSkeletonState() { startValues.Restore(); }
