/*
 * Shows the modal dialog that shows the linked database folder and lets the user choose another.
 * Every test goes through ApplyDatabaseLinkTest. Its result reaches onDatabaseLinkTested, which
 * ConnectDatabase points at the handler that recomputes the link state and the menu. The current
 * folder is tested silently when the dialog opens, and tested again after each folder chosen with
 * the "..." button. The dialog will not open a second time, or while a value scan runs.
 */
#include "database/dialogs/link_dialog.h"

#include "database/value_file/value_scan.h"
#include "dialogs/dialog_skeleton.h"
#include "database/search_results.h"
#include "dialogs/messages.h"
#include "page/painter.h"
#include "page/settings.h"
#include "page/start_values.h"
#include "platform/text/text.h"

using namespace link_dialog_ids;

std::function<void(LinkTestResult)> onDatabaseLinkTested;
int32_t linkDialogOpen = 0;

namespace {

StartValues startValues(onDatabaseLinkTested, linkDialogOpen);

constexpr const char* kFace = "MS Sans Serif";

DialogSkeleton skeleton{&linkDialogOpen, nullptr, kSalir};

void TellLinkTested(LinkTestResult result) {
  if (onDatabaseLinkTested) onDatabaseLinkTested(result);
}

LinkTestResult TestFolder(ui::Window window, bool chosen) {
  const LinkTestResult result = ApplyDatabaseLinkTest(linkedDatabaseFolder);
  // The edit box shows the folder only when it links, so a failed test leaves the box as it was.
  if (result == LinkTestResult::kLinked) ui::SetText(window, kFolder, linkedDatabaseFolder);
  // The bad-format warning appears only for a folder the user chose, not for the silent test made
  // when the dialog opens.
  if (chosen && result == LinkTestResult::kBadFormat)
    Tell(window, "La carpeta NO es una base de dato ...\r\nFormato erroneo ...");
  TellLinkTested(result);
  return result;
}

// The settings file keeps the link in 1252: a folder whose name it cannot hold is linked for
// this run only, and the user learns so when linking it rather than at the next start.
void TellLinkNotKept(ui::Window window, std::string_view folder) {
  Tell(window, "La base de datos <" + std::string(folder) +
                   "> queda vinculada, pero el nombre de su carpeta tiene caracteres que "
                   "Configuracion.ini no puede guardar ...\r\n"
                   "Al abrir el programa otra vez no habr\xE1 ninguna base de datos vinculada: "
                   "vinc\xFAlela de nuevo, o d\xE9 a la carpeta un nombre sin esos caracteres.");
}

void ChooseAnotherFolder(ui::Window window) {
  // Another database must not come in under a scan of this one.
  if (valueScanBusy) return;
  const std::string folder = BrowseForFolder(window);
  // A cancelled choice keeps the link as it was.
  if (folder.empty()) return;
  // The new folder is stored before it is tested, so even a folder that fails the test replaces
  // the previous link setting.
  linkedDatabaseFolder = folder;
  // A false result from text::ToStoredName means the settings file cannot hold the name. Only a
  // folder that actually linked draws this warning.
  if (TestFolder(window, true) == LinkTestResult::kLinked && !text::ToStoredName(folder))
    TellLinkNotKept(window, folder);
}

void OnCommand(ui::Window window, int id, intptr_t code) {
  if (IsButtonPress(id, code, kSalir))
    ui::EndDialog(window, ui::kOk);
  else if (IsButtonPress(id, code, kChoose))
    ChooseAnotherFolder(window);
}

constexpr DialogHandlers kHandlers{
    .init = [](ui::Window window) { TestFolder(window, false); }, .command = OnCommand};

}  // namespace

LinkTestResult ApplyDatabaseLinkTest(std::string_view folder) {
  const LinkTestResult result = TestDatabaseLink(folder);
  if (result == LinkTestResult::kLinked) {
    // Both flags describe the database linked before, so a successful new link clears them. A
    // failed test leaves them as they were.
    filledTextsShown = 0;
    searchFound = 0;
  }
  return result;
}

std::string BrowseForFolder(ui::Window owner) {
  std::string folder = ui::ChooseFolder(owner, "Elige Carpeta a ver ...");
  // Every folder that is returned ends in a separator, so "Base" becomes "Base/" while "Base\"
  // stays as it is. A cancelled choice stays empty and is not given a separator.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

intptr_t LinkDatabaseDlgProc(ui::Window window, ui::Msg msg, intptr_t first, intptr_t second) {
  return RunDialogSkeleton(skeleton, kHandlers, window, msg, first, second);
}

void ShowLinkDatabaseDialog(ui::Window owner) {
  if (linkDialogOpen || valueScanBusy) return;
  ui::DialogTemplate t;
  t.caption = "Base de Datos Vinculada";
  t.w = 201;
  t.h = 67;
  t.x = 70;
  t.y = 70;
  t.controls = {
      {ui::Kind::Label, 1001, "Vinculaci\xF3n de una base de datos", 5, 5, 150, 15, 0, kFace, 8},
      {ui::Kind::Edit, kFolder, "", 5, 20, 190, 25, ui::kMultiLine | ui::kHScroll | ui::kSunken},
      {ui::Kind::Button, kSalir, "Salir", 5, 46, 50, 16, 0, kFace, 8},
      {ui::Kind::Button, kChoose, "...", 145, 46, 50, 16, 0, kFace, 14},
  };
  // Blocks until the dialog ends, which the Salir button does through EndDialog.
  ui::RunModal(t, owner, LinkDatabaseDlgProc);
}
