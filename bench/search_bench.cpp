// The record search over a large database: a three-field search of bench::Records() records
// of 7 fields (some 47 MB of value cells at 10,000 records), against reading the same value
// file once with cat; one-field searches of the same records written by one desk or by two
// at once; and a three-field search of 10 x bench::Records() / 3 records of three one-character
// values, where every cell's name differs from the next one's. Each database is searched as
// files written before captures marked their copies hold it (unmarked) and with every record's
// cells marked as a capture marks them (marked), the same values in both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_records.h"
#include "database/field_definitions.h"
#include "database/records.h"
#include "page/settings.h"
#include "search/search_engine.h"

namespace {

constexpr int kFields = 7;

std::string FieldName(int f) { return "Campo" + std::to_string(f + 1); }

// A database folder of random values of 5 to 20 characters, written as one desk writes its
// records one after another or, `interleaved`, as two desks write every pair of records at once,
// a character each in turn, their cells `marked` or not; returns its value file.
std::string MakeDatabase(const std::string& name, bool interleaved, bool marked) {
  const std::string folder = bench::Folder("search") + name + "/";
  std::filesystem::create_directories(folder);
  std::string definitions;
  for (int f = 0; f < kFields; ++f)
    definitions += EncodeFieldDefinition({1, FieldName(f), kFieldText, 0, 0, ""});
  std::ofstream(folder + name + ".z04", std::ios::binary) << definitions;
  std::mt19937 random(50);
  const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789 ";
  const auto recordCells = [&](int64_t record) {
    std::vector<std::string> cells;
    for (int f = 0; f < kFields; ++f) {
      const int length = 5 + static_cast<int>(random() % 16);
      for (int k = 0; k < length; ++k) {
        ZbdEntry e{};
        e.entryKind = 1;
        e.character = static_cast<uint8_t>(letters[random() % (sizeof letters - 1)]);
        std::strncpy(e.fieldName, FieldName(f).c_str(), sizeof e.fieldName - 1);
        e.fieldType = kFieldText;
        e.recordNumber = record;
        e.lastCharacter = k + 1 == length ? 1 : 0;
        const std::string cell(reinterpret_cast<const char*>(&e), sizeof e);
        cells.push_back(marked ? bench::AsCaptured(cell, record) : cell);
      }
    }
    return cells;
  };
  std::string cells;
  for (int64_t record = 1; record <= bench::Records(); ++record) {
    const std::vector<std::string> a = recordCells(record);
    if (!interleaved || record == bench::Records()) {
      for (const std::string& c : a) cells += c;
      continue;
    }
    const std::vector<std::string> b = recordCells(++record);
    for (size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
      if (k < a.size()) cells += a[k];
      if (k < b.size()) cells += b[k];
    }
  }
  std::ofstream(folder + name + ".zbd", std::ios::binary) << cells;
  bench::LetDatabaseSettle();
  return folder + name + ".zbd";
}

const char* const kShortNames[] = {"Cliente", "Importe", "Pagado"};

// A database folder of 10 x bench::Records() / 3 records of three one-character values, one
// after another, their cells `marked` or not; returns its value file.
std::string MakeShortDatabase(const std::string& name, bool marked) {
  const std::string folder = bench::Folder("search") + name + "/";
  std::filesystem::create_directories(folder);
  std::string definitions;
  for (const char* field : kShortNames)
    definitions += EncodeFieldDefinition({1, field, kFieldText, 0, 0, ""});
  std::ofstream(folder + name + ".z04", std::ios::binary) << definitions;
  std::string cells;
  for (int64_t record = 1; record <= 10 * bench::Records() / 3; ++record) {
    std::string recordCells;
    for (int f = 0; f < 3; ++f) {
      ZbdEntry e{};
      e.entryKind = 1;
      e.character = static_cast<uint8_t>('a' + (record * 7 + f) % 26);
      std::strncpy(e.fieldName, kShortNames[f], sizeof e.fieldName - 1);
      e.fieldType = kFieldText;
      e.recordNumber = record;
      e.lastCharacter = 1;
      recordCells.append(reinterpret_cast<const char*>(&e), sizeof e);
    }
    cells += marked ? bench::AsCaptured(std::move(recordCells), record) : recordCells;
  }
  std::ofstream(folder + name + ".zbd", std::ios::binary) << cells;
  bench::LetDatabaseSettle();
  return folder + name + ".zbd";
}

// The databases, each made once in a run, unmarked and marked, and linked.
const std::string& Linked(const std::string& valueFile) {
  linkedDatabaseFolder = std::filesystem::path(valueFile).parent_path().string() + "/";
  return valueFile;
}
template <bool kMarked>
const std::string& LinkLargeDatabase() {
  static const std::string valueFile =
      MakeDatabase(kMarked ? "GrandeMarcado" : "Grande", false, kMarked);
  return Linked(valueFile);
}
template <bool kMarked>
const std::string& LinkInterleavedDatabase() {
  static const std::string valueFile =
      MakeDatabase(kMarked ? "ParesMarcado" : "Pares", true, kMarked);
  return Linked(valueFile);
}
template <bool kMarked>
const std::string& LinkShortDatabase() {
  static const std::string valueFile =
      MakeShortDatabase(kMarked ? "BrevesMarcado" : "Breves", kMarked);
  return Linked(valueFile);
}
using Link = const std::string& (*)();

void BM_CatValueFile(benchmark::State& state) {
  const std::string command = "cat '" + LinkLargeDatabase<false>() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(
                                                   LinkLargeDatabase<false>())));
}
BENCHMARK(BM_CatValueFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A benchmark on the unmarked database and on the marked one, side by side.
#define ON_BOTH(function, prefix, link)                      \
  BENCHMARK_CAPTURE(function, prefix##unmarked, link<false>) \
      ->Unit(benchmark::kMillisecond)                        \
      ->UseRealTime();                                       \
  BENCHMARK_CAPTURE(function, prefix##marked, link<true>)    \
      ->Unit(benchmark::kMillisecond)                        \
      ->UseRealTime();

// A ">=", "<>" and "$" search of three fields of the database `link` links.
void SearchThreeFields(benchmark::State& state, Link link,
                       const std::array<std::string, 3>& fieldNames,
                       const std::array<std::string, 3>& searchTexts) {
  link();
  SearchCriteria criteria;
  criteria.fieldNames = fieldNames;
  criteria.kinds = {">=", "<>", "$"};
  criteria.searchTexts = searchTexts;
  criteria.criteriaCount = 3;
  int64_t found = 0;
  for (auto _ : state) found = SearchRecordsThreeFields(criteria, {}).matchCount;
  state.counters["found"] = static_cast<double>(found);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(link())));
}

// Every record passes the first criterion and most the second, so most records take all three
// fetches: the first and last fields of the record and one between.
void ThreeFieldSearch(benchmark::State& state, Link link) {
  SearchThreeFields(state, link, {FieldName(0), FieldName(3), FieldName(6)}, {"0", "zzzz", "ab"});
}
ON_BOTH(ThreeFieldSearch, , LinkLargeDatabase)

// A field no record holds (one defined after the records were captured): every fetch looks
// through the record's cells and leaves the cursor where it was.
void SearchOfAFieldNoRecordHolds(benchmark::State& state, Link link) {
  link();
  SearchCriteria criteria;
  criteria.fieldNames[0] = "Nuevo";
  criteria.kinds[0] = "<>";
  criteria.searchTexts[0] = "x";
  criteria.criteriaCount = 1;
  for (auto _ : state) SearchRecordsOneField(criteria, {});
}
ON_BOTH(SearchOfAFieldNoRecordHolds, , LinkLargeDatabase)

// A one-field "=" search of the same records (the same random values), written by one desk or
// by two desks interleaving every pair of records a character at a time.
void OneFieldSearch(benchmark::State& state, Link link) {
  link();
  SearchCriteria criteria;
  criteria.fieldNames[0] = FieldName(3);
  criteria.kinds[0] = "=";
  criteria.searchTexts[0] = "abcde";
  criteria.criteriaCount = 1;
  for (auto _ : state) SearchRecordsOneField(criteria, {});
}
ON_BOTH(OneFieldSearch, ascending_, LinkLargeDatabase)
ON_BOTH(OneFieldSearch, interleaved_, LinkInterleavedDatabase)

ON_BOTH(ThreeFieldSearch, interleaved_, LinkInterleavedDatabase)

// Records of three one-character values: every cell's name is another than the next one's, so
// that every cell's name is learnt from the names met.
void ThreeFieldSearchOfOneCharacterValues(benchmark::State& state, Link link) {
  SearchThreeFields(state, link, {kShortNames[0], kShortNames[1], kShortNames[2]}, {"a", "z", "c"});
}
ON_BOTH(ThreeFieldSearchOfOneCharacterValues, , LinkShortDatabase)

}  // namespace

BENCHMARK_MAIN();
