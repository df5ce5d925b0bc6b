// How many records the database benchmarks generate: VELUNA_BENCH_RECORDS, 10,000 when it is
// not set, so that one run can show how each cost grows with the database. Each size gets
// folders of its own, so that databases of two sizes never meet.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "database/value_file/kept_orders.h"
#include "database/value_file/value_patches.h"

namespace bench {

// The cells of a record as a capture writes them: each carries the mark of the record's copy
// (database/value_file/value_patches.h), here a mark made of the record's number.
inline std::string AsCaptured(std::string cells, int64_t record) {
  uint64_t state = static_cast<uint64_t>(record);
  std::string mark(kCopyMarkBytes, '\0');
  for (char& byte : mark) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t mixed = (state ^ (state >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    byte = static_cast<char>(mixed ^ (mixed >> 31));
  }
  MarkCopy(cells, mark);
  return cells;
}

inline int64_t Records() {
  static const int64_t records = [] {
    constexpr int64_t kDefault = 10000;
    const char* text = std::getenv("VELUNA_BENCH_RECORDS");
    if (!text || !*text) return kDefault;
    char* end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
    if (*end != '\0' || n < 1 || n > 100000000) {
      std::fprintf(stderr, "VELUNA_BENCH_RECORDS=%s is no record count; using %lld\n", text,
                   static_cast<long long>(kDefault));
      return kDefault;
    }
    return static_cast<int64_t>(n);
  }();
  return records;
}

// <temp>/veluna-<name>-bench-<records>/
inline std::string Folder(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("veluna-" + name + "-bench-" + std::to_string(Records())))
             .string() +
         "/";
}

// Waits until a database just written has settled, as a user's has: the order of a value file
// changed a moment ago is looked at again at every read (database/value_file/kept_orders.h).
inline void LetDatabaseSettle() {
  std::this_thread::sleep_for(std::chrono::milliseconds(kValueFileSettledMs + 20));
}

}  // namespace bench
