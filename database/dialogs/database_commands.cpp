/*
 * Wires the database menu to the main window. ConnectDatabase stores the window and installs the
 * callbacks that the link dialog, the record fill, the value scan and the template runner call
 * back through, and then tests the linked folder. databaseLinked holds the link state, and
 * EnableDatabaseMenuItems turns the menu's database commands on only while it is 1.
 * RunDatabaseCommand sends three commands to their dialogs and ignores every other id.
 */
#include "database/dialogs/database_commands.h"

#include "database/dialogs/capture_dialog.h"
#include "database/dialogs/link_dialog.h"
#include "database/dialogs/record_browser.h"
#include "database/dialogs/template_binding.h"
#include "database/link_test.h"
#include "database/record_fill.h"
#include "database/value_file/value_scan.h"
#include "page/command_ids.h"
#include "page/settings.h"
#include "page/start_values.h"
#include "database/search_results.h"

int32_t databaseLinked = 0;

namespace {

ui::Window mainWindow = nullptr;

void TakeLinkTest(LinkTestResult result) {
  databaseLinked = DatabaseLinkedAfter(result, databaseLinked);
  if (mainWindow) EnableDatabaseMenuItems(mainWindow);
}

// The browser shares the search's guard for as long as it stays open beside the main window.
void OpenDatabaseBrowser(ui::Window window) {
  // The browser and the search share searchBusy, so a browser cannot open while a search holds it,
  // and the reverse.
  if (searchBusy) return;
  searchBusy = 1;
  onDatabaseBrowserClosed = [] { searchBusy = 0; };
  ShowDatabaseBrowser(window);
  // If no browser window exists after the call (for example because a value scan was running), the
  // close callback will never release the guard, so it is released here.
  if (!databaseBrowserWindow) searchBusy = 0;
}

}  // namespace

void ConnectDatabase(ui::Window window, void (*repaint)()) {
  mainWindow = window;
  onDatabaseLinkTested = TakeLinkTest;
  repaintAfterFill = repaint;
  valueScanStep = ui::PumpMessages;
  InstallTemplateRunner();
  CheckLinkedDatabase(window);
}

void CheckLinkedDatabase(ui::Window window) {
  mainWindow = window;
  // A hand-edited setting without a trailing separator still names the folder.
  linkedDatabaseFolder = DatabaseFolderText(linkedDatabaseFolder);
  // The previous state is given as 0 here, while TakeLinkTest passes the current one.
  databaseLinked = DatabaseLinkedAfter(ApplyDatabaseLinkTest(linkedDatabaseFolder), 0);
  EnableDatabaseMenuItems(window);
}

void EnableDatabaseMenuItems(ui::Window window) {
  // Assumes the database command ids run contiguously from kCommandRecordBrowser to
  // kCommandListRecords.
  for (int id = kCommandRecordBrowser; id <= kCommandListRecords; ++id)
    ui::EnableMenuItem(window, id, databaseLinked == 1);
}

void RunDatabaseCommand(ui::Window window, int commandId) {
  switch (commandId) {
    case kCommandLinkDatabase: ShowLinkDatabaseDialog(window); break;
    case kCommandRecordBrowser: OpenDatabaseBrowser(window); break;
    case kCommandCaptureRecord: CaptureFormData(); break;
    default: break;
  }
}

void ResetDatabaseCommandsState() {
  databaseLinked = 0;
  mainWindow = nullptr;
}
const EnrolledStart enrolled(ResetDatabaseCommandsState);
