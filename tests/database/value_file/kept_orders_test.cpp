#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "database/capture.h"
#include "database/database_files.h"
#include "database/value_file/kept_orders.h"
#include "platform/files/testing/file_faults.h"
#include "tests/database/database_test.h"
#include "tests/database/three_cell_records.h"
#include "tests/support/test_files.h"

namespace {

using threecells::kFields;
using threecells::RecordCells;

class KeptOrders : public databasetest::DatabaseTest {
 protected:
  // A database of `records` records of three one-character values, linked, with a page of a
  // box bound to each field.
  void MakeDatabase(int64_t records) {
    const std::string folder = testenv::NewFolder("kept/Socios");
    std::string cells;
    cells.reserve(static_cast<size_t>(records) * 3 * kZbdEntryLength);
    for (int64_t r = 1; r <= records; ++r) cells += RecordCells(r);
    testfiles::WriteRaw(folder + "Socios.z04", threecells::FieldDefinitions());
    testfiles::WriteRaw(folder + "Socios.zbd", cells);
    linkedDatabaseFolder = folder;
    objectCount = 1;
    for (const char* name : kFields) Add(kAdminControl, name);
  }
  // Another desk's capture of record r, appended as that desk's program writes it.
  void AppendAsAnotherDesk(int64_t r) {
    std::ofstream(LinkedValuePath(), std::ios::binary | std::ios::app) << RecordCells(r);
  }
};

// A browser step (the count, then the record's values) and a capture, each after another desk's
// capture of one record, read what that desk appended and a bounded amount more: as much in a
// file of 100,000 records as in one of 1,000, whether the file had settled before the other
// desk's capture or had changed a moment before.
TEST_F(KeptOrders, AStepAndACaptureAfterAnotherDesksCaptureReadTheSameInAFileOfAnySize) {
  for (const bool settled : {true, false}) {
    SCOPED_TRACE(settled ? "settled" : "changed a moment before");
    struct Read {
      int64_t step = 0, capture = 0, wholeFiles = 0;
    };
    const auto bytesRead = [&](int64_t records) {
      MakeDatabase(records);
      ForgetValueFileOrders();
      EXPECT_EQ(GetLastRecordNumber(), records);
      if (settled) std::this_thread::sleep_for(std::chrono::milliseconds(kValueFileSettledMs + 20));
      Read read;
      const int64_t wholeFiles = files::testing::WholeFileReads();
      AppendAsAnotherDesk(records + 1);
      int64_t before = files::testing::RecordBytesRead();
      EXPECT_EQ(ShowBrowserPosition(GetLastRecordNumber()), records + 1);
      read.step = files::testing::RecordBytesRead() - before;
      EXPECT_EQ(FixedFieldText(pageObjects[2].fillText),
                std::string(1, static_cast<char>('a' + (records + 1) % 26)));

      AppendAsAnotherDesk(records + 2);
      before = files::testing::RecordBytesRead();
      const ArchiveResult archived =
          ArchiveCapturedForm({{"Nombre", "N"}, {"Importe", "5"}, {"Pagado", "1"}});
      read.capture = files::testing::RecordBytesRead() - before;
      EXPECT_TRUE(archived.written) << archived.message;
      EXPECT_EQ(archived.recordNumber, records + 3);
      read.wholeFiles = files::testing::WholeFileReads() - wholeFiles;
      return read;
    };
    const Read smaller = bytesRead(1000), larger = bytesRead(100000);
    EXPECT_LT(larger.step, smaller.step + 16 * 1024);
    EXPECT_LT(larger.capture, smaller.capture + 16 * 1024);
    EXPECT_EQ(larger.wholeFiles, smaller.wholeFiles);
    // The step reads the three fields' definitions (36 KB) and compares the first and last cells
    // it read before (57 KB) once or twice.
    EXPECT_LT(larger.step, 256 * 1024);
    EXPECT_LT(larger.capture, 256 * 1024);
  }
}

}  // namespace
