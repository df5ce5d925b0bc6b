// What this desk reads after another desk's capture of one record, in a database of
// bench::Records() records of three one-character values (three cells a record): the record
// browser's step to the new last record (the count, then the record's values, filling a page
// of three bound boxes; the repaint is the designer's and is left out), and this desk's next
// capture. Each reports the bytes it read (the files layer's count) beside its time.
//
// The other desk appends its record as that desk's program writes it: where it ends, in one
// write. VELUNA_BENCH_FOLDER places the database in a folder of its own (a mount of a shared
// folder, say), and VELUNA_BENCH_OTHER_DESK_FOLDER is the same folder as the other desk sees it
// (another mount); both are the temporary folder's when unset. Before each step the benchmark
// waits, untimed, until this desk sees the other desk's record, as a mount that keeps a file's
// attributes for a while shows it late.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/bench_records.h"
#include "database/capture.h"
#include "database/database_files.h"
#include "database/linked_database.h"
#include "database/record_browsing.h"
#include "page/page_store.h"
#include "page/settings.h"
#include "page/shared_helpers.h"
#include "platform/files/files.h"
#include "platform/files/testing/file_faults.h"
#include "tests/database/three_cell_records.h"

namespace {

using threecells::kFields;
using threecells::RecordCells;

// The records the value file holds.
int64_t records = 0;

std::string FolderFrom(const char* variable, const std::string& otherwise) {
  const char* folder = std::getenv(variable);
  if (!folder || !*folder) return otherwise;
  std::string path = folder;
  if (path.back() != '/') path += '/';
  return path;
}

// This desk's view of the database folder, and the other desk's.
std::string DeskFolder() {
  return FolderFrom("VELUNA_BENCH_FOLDER", bench::Folder("another-desk")) + "Desks/";
}
std::string OtherDeskFolder() {
  return FolderFrom("VELUNA_BENCH_OTHER_DESK_FOLDER", bench::Folder("another-desk")) + "Desks/";
}

// The database written anew, linked, read once (the first read of a run) and settled; a page
// of a box bound to each field.
void MakeDatabase() {
  const std::string folder = DeskFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder + "Desks.zbd", std::ios::binary);
    std::string cells;
    for (int64_t r = 1; r <= bench::Records(); ++r) {
      cells += RecordCells(r);
      if (cells.size() > (1 << 20)) {
        out << cells;
        cells.clear();
      }
    }
    out << cells;
  }
  std::ofstream(folder + "Desks.z04", std::ios::binary) << threecells::FieldDefinitions();
  linkedDatabaseFolder = folder;
  AllocateStore();
  ResetPageRecord();
  objectCount = 1;
  for (const char* name : kFields) {
    PageObject& o = pageObjects[++objectCount];
    o.kind = kAdminControl;
    SetFixedField(o.databaseField, name);
  }
  ForgetValueFileOrders();
  records = GetLastRecordNumber();
  bench::LetDatabaseSettle();
}

// Another desk's capture of the record after the last, through its own view of the folder; then,
// untimed, the wait until this desk sees it.
void CaptureAsAnotherDesk(benchmark::State& state) {
  state.PauseTiming();
  const std::string mine = LinkedValuePath();
  const int64_t length = files::FileLength(mine);
  std::ofstream(OtherDeskFolder() + "Desks.zbd", std::ios::binary | std::ios::app)
      << RecordCells(++records);
  while (files::FileLength(mine) == length)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  state.ResumeTiming();
}

// Through a shared folder's mounts every step waits for a mount's view of the file to be renewed,
// a second or so: a fixed number of steps then.
void StepsThroughMounts(benchmark::internal::Benchmark* benchmark) {
  if (OtherDeskFolder() != DeskFolder()) benchmark->Iterations(20);
}

void ReportBytes(benchmark::State& state, int64_t bytes) {
  state.counters["bytes read"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}

void BM_BrowserStepAfterAnotherDesksCapture(benchmark::State& state) {
  MakeDatabase();
  int64_t bytes = 0;
  for (auto _ : state) {
    CaptureAsAnotherDesk(state);
    const int64_t before = files::testing::RecordBytesRead();
    browserRecordNumber = 0;
    benchmark::DoNotOptimize(ShowBrowserPosition(GetLastRecordNumber()));
    bytes += files::testing::RecordBytesRead() - before;
  }
  ReportBytes(state, bytes);
}
BENCHMARK(BM_BrowserStepAfterAnotherDesksCapture)
    ->Unit(benchmark::kMillisecond)
    ->Apply(StepsThroughMounts);

void BM_CaptureAfterAnotherDesksCapture(benchmark::State& state) {
  MakeDatabase();
  int64_t bytes = 0;
  for (auto _ : state) {
    CaptureAsAnotherDesk(state);
    const int64_t before = files::testing::RecordBytesRead();
    records =
        ArchiveCapturedForm({{"Nombre", "n"}, {"Importe", "5"}, {"Pagado", "1"}}).recordNumber;
    bytes += files::testing::RecordBytesRead() - before;
  }
  ReportBytes(state, bytes);
  std::filesystem::remove_all(DeskFolder());
}
BENCHMARK(BM_CaptureAfterAnotherDesksCapture)
    ->Unit(benchmark::kMillisecond)
    ->Apply(StepsThroughMounts);

}  // namespace

BENCHMARK_MAIN();
