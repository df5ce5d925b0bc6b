// What the database tests share: the fixture database folders, a fresh page and database state
// for every test, and objects bound to fields.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "database/database_files.h"
#include "database/date_arithmetic.h"
#include "database/link_test.h"
#include "database/linked_database.h"
#include "database/record_browsing.h"
#include "database/record_fill.h"
#include "database/records.h"
#include "database/search_results.h"
#include "database/value_file/value_scan.h"
#include "page/shared_helpers.h"
#include "platform/ui/ui.h"
#include "page/page_store.h"
#include "page/painter.h"
#include "page/settings.h"
#include "tests/support/test_env.h"

namespace databasetest {

// A fixture folder of tests/database/, ending with "/".
inline std::string FixtureFolder(const std::string& name) {
  return std::string(VELUNA_SOURCE_DIR) + "/tests/database/" + name + "/";
}

// A copy of a database folder (ending with "/") that a test may write to, ending with "/".
inline std::string CopyOfFolder(const std::string& folder) {
  const std::string copy = testenv::NewFolder("copies") + GetLastPathComponent(folder) + "/";
  std::filesystem::copy(folder, copy);
  return copy;
}

inline std::string CopyOfFixture(const std::string& name) {
  return CopyOfFolder(FixtureFolder(name));
}

// The cells of a value of one of the fields of the order fixture ("Pedidos": Cliente, Importe,
// Pagado), numbered `record`, as a desk writes them.
inline std::string OrderValueCells(const std::string& field, const std::string& value,
                                   int64_t record) {
  struct Field {
    const char* name;
    int32_t kind;
    int16_t type, maxLength, spare;
  };
  static const Field fields[] = {
      {"Cliente", 5, 3, 20, 11}, {"Importe", 6, 1, 10, 12}, {"Pagado", 7, 4, 1, 13}};
  std::string cells;
  for (const Field& f : fields) {
    if (field != f.name) continue;
    for (size_t k = 0; k < value.size(); ++k)
      cells += EncodeValueCell(static_cast<uint8_t>(value[k]), f.kind, f.name, f.type,
                               f.maxLength, f.spare, record, k + 1 == value.size() ? 1 : 0);
  }
  return cells;
}

// Cells as a capture writes them, from a whole cell on, with the bytes after each name's zero
// byte, where a capture writes its copy's mark and no reader reads, made zero as
// EncodeValueCell leaves them: every other byte stays as written.
inline std::string WithoutMarks(std::string cells) {
  for (size_t at = 0; at + kZbdEntryLength <= cells.size(); at += kZbdEntryLength) {
    char* name = cells.data() + at + offsetof(ZbdEntry, fieldName);
    for (size_t b = strnlen(name, sizeof(ZbdEntry::fieldName)) + 1; b < sizeof(ZbdEntry::fieldName);
         ++b)
      name[b] = '\0';
  }
  return cells;
}

// The bytes of a cell after its name's zero byte: the mark of the copy it is of, as far as the
// name leaves room.
inline std::string MarkOf(std::string_view cell) {
  const std::string_view name = cell.substr(offsetof(ZbdEntry, fieldName), sizeof(ZbdEntry::fieldName));
  const size_t zero = name.find('\0');
  return std::string(zero == std::string_view::npos ? "" : name.substr(zero + 1));
}

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::testing::Begin();
    AllocateStore();
    ResetPageRecord();
    objectCount = 1;
    linkedDatabaseFolder = FixtureFolder("Clientes");
    programFolder = std::string(VELUNA_SOURCE_DIR) + "/tests/database/";
    ResetDatabaseReaders();
    ResetRecordBrowsing();
    ClearSearchResults();
    savedPlaceholderTexts.clear();
    filledTextsShown = 0;
    valueScanBusy = 0;
    repaintAfterFill = nullptr;
    templateScriptRunner = nullptr;
    todaysDate = [] { return CalendarDate{2024, 5, 20}; };
  }
  void TearDown() override {
    EXPECT_TRUE(ui::testing::Unexpected().empty());
    EXPECT_EQ(valueScanBusy, 0);
    ResetTodaysDate();
  }

  // A new object of that kind in the next slot, bound to `binding`.
  PageObject& Add(int32_t kind, std::string_view binding = "", std::string_view text = "") {
    PageObject& o = pageObjects[++objectCount];
    o.kind = kind;
    SetFixedField(o.databaseField, binding);
    SetFixedField(o.text, text);
    return o;
  }
};

}  // namespace databasetest
