#include "database/dialogs/capture_dialog.h"

#include <optional>

#include "database/capture.h"
#include "database/value_file/value_scan.h"
#include "dialogs/dialog_skeleton.h"
#include "dialogs/messages.h"
#include "platform/ui/ui.h"

void CaptureFormData() {
  if (valueScanBusy) return;
  // The page and the link stay as they are from the values read to the record written.
  ValueScanGuard busy;
  const CapturePlan plan = PrepareCapture();
  if (!plan.ask) {
    Tell(nullptr, plan.message);
    return;
  }
  if (ui::MessageBox(nullptr, plan.message, kMessageTitle, ui::Buttons::YesNo) != ui::Answer::Yes)
    return;
  // The wait cursor shows from the capture's first wait for another desk until it is done.
  std::optional<ui::WaitCursor> waiting;
  const ArchiveResult archived =
      ArchiveCapturedForm(plan.values, [&waiting] {
        if (!waiting) waiting.emplace();
      });
  waiting.reset();
  Tell(nullptr, archived.message);
}
