/*
 * Dialog for searching the linked database on up to three fields, each with its own comparison and
 * text. Applying a criterion fills the next label and enables its text box. Buscar copies
 * appliedCriteria into the shared searchCriteria, orders it by field definition and calls the
 * engine for one, two or three fields. Messages pass through RunDialogSkeleton to the init and
 * command handlers. The searching flag turns away every command while a search runs, because the
 * windows keep processing messages meanwhile. ResetSearchDialogState, enrolled as a start value,
 * clears this shared state.
 */
#include "search/dialogs/search_dialog.h"

#include <ctime>
#include <new>
#include <set>

#include "database/records.h"
#include "database/value_file/value_scan.h"
#include "dialogs/dialog_skeleton.h"
#include "dialogs/messages.h"
#include "page/start_values.h"
#include "search/comparison.h"
#include "search/field_definitions.h"
#include "database/linked_database.h"
#include "search/search_engine.h"
#include "database/search_results.h"

SearchCriteria searchCriteria;
std::array<AppliedCriterion, 3> appliedCriteria;
std::string searchStartTime;

using namespace search_dialog_ids;

namespace {

// The comparison list's lines; the two digits in front are the option numbers.
constexpr const char* kComparisonOptions[] = {
    "01 - = Igual a ...",
    "02 - > Mayor que ...",
    "03 - < Menor que ...",
    "04 - >= Mayor o igual a ...",
    "05 - <= Menor o igual a ...",
    "06 - <> Distinto de ...",
    "07 - = Igual a comod\xEDn por la izquierda ...",
    "08 - = Igual a comod\xEDn por la derecha ...",
    "09 - = Igual en alguna parte del texto ...",
};

// Esc and the close box stand for "Salir".
DialogSkeleton skeleton{nullptr, nullptr, kSalir};
// Set from "Buscar" until its search has ended: the windows run meanwhile, and nothing of the
// dialog may end it or change the criteria under the search.
bool searching = false;

// The label text for a box with no criterion, ending in a blank: n = 2 gives "Campo de busqueda 2
// ".
std::string EmptyLabelText(int n) { return "Campo de busqueda " + std::to_string(n) + " "; }

// When localtime fails, the text stays "00:00:00".
std::string TimeOfDayText() {
  const std::time_t now = std::time(nullptr);
  char text[16] = "00:00:00";
  if (const std::tm* local = std::localtime(&now))
    std::strftime(text, sizeof text, "%H:%M:%S", local);
  return text;
}

// The fields of the linked database that may be searched, each name once even when the file
// defines it twice. A phonetic field (type 0) is offered only when the dialog opens; memo
// texts (type 5) never.
void FillFieldList(ui::Window window, bool withPhonetic) {
  // Clearing the list first lets a reset fill it again without duplicates; the set drops names the
  // file defines twice.
  ui::ListClear(window, kFieldList);
  std::set<std::string> listed;
  ForEachFieldDefinition(LinkedFieldDefinitionPath(), [&](const Z04Record& record) {
    const int16_t type = record.fieldType;
    const bool searchable =
        (type >= 1 && type <= 9 && type != kFieldMemo) || (withPhonetic && type == 0);
    // Only definition records of kind 1 are offered, whatever their type.
    if (record.recordKind != 1 || !searchable) return;
    if (listed.emplace(FieldNameOf(record)).second)
      ui::ListAdd(window, kFieldList, FieldNameOf(record));
  });
}

void InitSearchDialog(ui::Window window) {
  FillFieldList(window, true);
  ui::ListClear(window, kComparisonList);
  for (const char* option : kComparisonOptions) ui::ListAdd(window, kComparisonList, option);
  // Each box stays disabled until its criterion is applied, and Enter in any box presses Buscar.
  for (int n = 1; n <= 3; ++n) {
    ui::Enable(window, TextBoxOf(n), false);
    ui::SetReturnButton(window, TextBoxOf(n), kBuscar);
  }
  // Each opening starts with no criteria and a zero found count.
  searchCriteria = {};
  appliedCriteria = {};
  searchFound = 0;
}

void ApplyCriterion(ui::Window window) {
  const int fieldLine = ui::ListSelection(window, kFieldList);
  const int optionLine = ui::ListSelection(window, kComparisonList);
  // A list with no selection (-1) yields "", which triggers the message below.
  const std::string field = fieldLine >= 0 ? ui::ListText(window, kFieldList, fieldLine) : "";
  const std::string option =
      optionLine >= 0 ? ui::ListText(window, kComparisonList, optionLine) : "";
  if (field.empty() || option.empty()) {
    Tell(nullptr, "Tiene que seleccionar sus preferencias de busqueda primero ...");
    return;
  }
  // Three criteria are all a search takes.
  if (searchCriteria.criteriaCount >= 3) return;
  // The option's leading number picks the kind; with no kind for it, the criterion keeps an empty
  // symbol.
  const std::optional<ComparisonKind> kind =
      ComparisonKindOfOption(static_cast<int>(ListLineNumber(option)));
  // The count is raised first, so n runs from 1 to 3 and slot n-1 belongs to label n.
  const int n = ++searchCriteria.criteriaCount;
  appliedCriteria[n - 1] = {field, kind ? ComparisonSymbol(*kind) : ""};
  // A field is applied once.
  ui::ListDelete(window, kFieldList, fieldLine);
  // Both selections are cleared, so the next Aplicar needs fresh choices.
  ui::ListSelect(window, kFieldList, -1);
  ui::ListSelect(window, kComparisonList, -1);
  // substr(5) drops the "NN - " prefix: option "02 - > Mayor que ..." on field F gives "Campo de
  // busqueda 1 {F > Mayor que ...}".
  ui::SetText(
      window, LabelOf(n),
      "Campo de busqueda " + std::to_string(n) + " {" + field + " " + option.substr(5) + "}");
  ui::Enable(window, TextBoxOf(n), true);
}

// Reorders and searches; the windows run meanwhile.
SearchReport ReorderAndSearch(ui::Window window, int count,
                              const std::array<std::string, 3>& texts) {
  // The guard covers both the reordering and the search, and ends when the function returns or
  // throws.
  ValueScanGuard busy;
  // The reordering works on a copy, so that text N stays with the criterion of label N.
  for (int i = 0; i < 3; ++i) {
    searchCriteria.fieldNames[i] = appliedCriteria[i].fieldName;
    searchCriteria.kinds[i] = appliedCriteria[i].kind;
    searchCriteria.searchTexts[i] = texts[i];
  }
  // A single criterion has nothing to order.
  if (count >= 2) ReorderCriteriaByFieldOrder(searchCriteria, static_cast<int16_t>(count));
  // The start time is taken before the search, so the final caption spans the whole run.
  searchStartTime = TimeOfDayText();
  const SearchProgress progress = [window](int64_t record, int64_t last) {
    ShowSearchProgress(window, record, last);
  };
  // A count other than 1 or 2 goes to the three-field search; StartSearch only calls this with 1
  // to 3 criteria.
  return count == 1   ? SearchRecordsOneField(searchCriteria, progress)
         : count == 2 ? SearchRecordsTwoFields(searchCriteria, progress)
                      : SearchRecordsThreeFields(searchCriteria, progress);
}

void RunSearch(ui::Window window, int count, const std::array<std::string, 3>& texts) {
  // Set before the search and cleared after it, on the bad_alloc path too, since the catch does
  // not rethrow.
  searching = true;
  std::string message;
  try {
    message = ReorderAndSearch(window, count, texts).message;
  } catch (const std::bad_alloc&) {
    // Part of the results would pass for all of them: a search cut short finds nothing.
    ClearSearchResults();
    message = "No hay memoria suficiente para terminar la busqueda ...";
  }
  searching = false;
  Tell(nullptr, message);
  // Replaces the progress caption with the start and end times, for example "10:02:07 - 10:02:41".
  ui::SetCaption(window, searchStartTime + " - " + TimeOfDayText());
}

void StartSearch(ui::Window window) {
  std::array<std::string, 3> texts;
  for (int n = 1; n <= 3; ++n) texts[n - 1] = ui::Text(window, TextBoxOf(n));
  // The three buttons stay disabled until the search or the message ends, and are enabled again in
  // both cases.
  for (int id : {kSalir, kAplicar, kBuscar}) ui::Enable(window, id, false);
  const int count = searchCriteria.criteriaCount;
  // Every applied criterion needs a text, and boxes beyond the count are ignored: with two
  // criteria, box 1 "a" and an empty box 2 give the message and no search.
  bool typed = count >= 1;
  for (int i = 0; i < count; ++i) typed = typed && !texts[i].empty();
  if (typed) {
    RunSearch(window, count, texts);
  } else {
    Tell(nullptr, "No ha escrito valores a buscar ...");
  }
  for (int id : {kSalir, kAplicar, kBuscar}) ui::Enable(window, id, true);
}

void ResetCriteria(ui::Window window) {
  // Refilling returns the applied fields to the list, but without phonetic fields.
  FillFieldList(window, false);
  for (int n = 1; n <= 3; ++n) {
    ui::SetText(window, TextBoxOf(n), "");
    ui::Enable(window, TextBoxOf(n), false);
    ui::SetText(window, LabelOf(n), EmptyLabelText(n));
  }
  // Only the count and the applied criteria are cleared; the next search overwrites the names and
  // texts in searchCriteria.
  searchCriteria.criteriaCount = 0;
  appliedCriteria = {};
}

void OnCommand(ui::Window window, int id, intptr_t code) {
  // While a search runs, every command is ignored, Salir and its Esc and close box included.
  if (searching) return;
  if (IsButtonPress(id, code, kSalir)) {
    ui::EndDialog(window, 0);
  } else if (IsButtonPress(id, code, kAplicar)) {
    ApplyCriterion(window);
  } else if (IsButtonPress(id, code, kBuscar)) {
    StartSearch(window);
  } else if (id == kResetea) {
    ResetCriteria(window);
  }
}

constexpr DialogHandlers kHandlers{.init = InitSearchDialog, .command = OnCommand};

}  // namespace

// Both combo boxes are sorted: the field names appear in the control's sort order, and the options
// keep their numbered order because each starts with its two digits. The dialog is built, given
// its menu and run modally, and the function returns 0 once it closes.
int ShowSearchDialog(ui::Window owner) {
  ui::DialogTemplate t;
  t.caption = "Buscar";
  t.x = 70;
  t.y = 70;
  t.w = 352;
  t.h = 279;
  t.units = ui::Units::Dialog;
  t.controls = {
      {ui::Kind::Label, 7001, "Elige campo de b\xFAsqueda", 5, 5, 230, 10},
      {ui::Kind::ComboBox, kFieldList, "", 5, 15, 340, 80, ui::kSorted},
      {ui::Kind::ComboBox, kComparisonList, "", 5, 45, 340, 80, ui::kSorted},
      {ui::Kind::Label, 7004, "Elige tipo de comparaci\xF3n de b\xFAsqueda", 5, 35, 230, 10},
      {ui::Kind::GroupFrame, 7005, "Busqueda", 5, 65, 340, 155},
      {ui::Kind::Label, LabelOf(1), EmptyLabelText(1), 10, 80, 330, 15},
      {ui::Kind::Edit, TextBoxOf(1), "", 10, 95, 330, 20, ui::kHScroll | ui::kSunken},
      {ui::Kind::Label, LabelOf(2), EmptyLabelText(2), 10, 125, 330, 15},
      {ui::Kind::Edit, TextBoxOf(2), "", 10, 140, 330, 20, ui::kHScroll | ui::kSunken},
      {ui::Kind::Label, LabelOf(3), EmptyLabelText(3), 10, 170, 330, 15},
      {ui::Kind::Edit, TextBoxOf(3), "", 10, 185, 330, 20, ui::kHScroll | ui::kSunken},
      {ui::Kind::Button, kSalir, "Salir", 5, 240, 50, 15},
      {ui::Kind::Button, kAplicar, "Aplicar", 155, 240, 50, 15},
      {ui::Kind::Button, kBuscar, "Buscar", 295, 240, 50, 15},
  };
  ui::Window dialog = ui::CreateDialog(t, owner, SearchDialogProc);
  BuildSearchDialogMenu(dialog);
  ui::RunModal(dialog);
  return 0;
}

void BuildSearchDialogMenu(ui::Window dialog) {
  ui::SetMenuBar(dialog, {{"Men\xFA", {{"Resetea", kResetea}}}});
}

void ShowSearchProgress(ui::Window dialog, int64_t record, int64_t lastRecord) {
  // During a search, the caption shows how far it has got.
  ui::SetCaption(dialog, SearchProgressText(record, lastRecord));
}

intptr_t SearchDialogProc(ui::Window window, ui::Msg msg, intptr_t first, intptr_t second) {
  return RunDialogSkeleton(skeleton, kHandlers, window, msg, first, second);
}

// Clears the criteria, the start time and the searching flag; the enrolment below makes this part
// of the start-state restore.
void ResetSearchDialogState() {
  searchCriteria = {};
  appliedCriteria = {};
  searchStartTime.clear();
  searching = false;
}
const EnrolledStart enrolled(ResetSearchDialogState);
