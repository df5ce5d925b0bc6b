// Which cells of a value file are damaged and how its records stand. Every writer a database
// folder may have had (this program, an older one without the capture lock, any program that
// appends a cell at a time) numbers a record one past the record count it read, and every
// record it numbers writes at least one cell; so in every file they write, alone or several at
// once, a cell's record number r satisfies 1 <= r <= the cell's own position in the file (from
// 1), and r is at most one past every record before it. A cell that breaks either rule is
// damaged: a cell numbered more than one past every record before it counts nothing, unless
// one of the two cells after it goes on from its number (the file's records then go on from
// there, as in a file some of whose cells were lost). Every other cell belongs to the record it
// names, wherever it stands: two desks capturing into one folder at once interleave their
// records' cells, even a character at a time, and a record's values are gathered from its own
// cells alone, in file order.
// What a reader keeps of an order between reads, and when it trusts it: database/value_file/kept_orders.h.
// The rules of the value file, with how the readers keep its order: docs/value-file.md.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace files {
class RecordFile;
}

// Whether a cell at `position` (from 1) can belong to `record`.
inline bool IsPossibleRecord(int64_t record, int64_t position) {
  return record >= 1 && record <= position;
}

// The record the cell at `position` (from 1) is read as belonging to, from the 54 bytes of the
// cell and of its neighbours (`before` and `after` are null where there is none, or where that
// neighbour is damaged by its number alone: see ValueFileOrder::jumps). A cell whose number is
// possible and that is no jump (`jump` false) is read as it stands. A damaged cell is read with
// the neighbours whose numbers are possible: as the cell before when it carries the same name
// and is not the last character of its value, else as the cell after when that carries the
// same name, the damaged cell is not a last character and the cell after's record could be
// this cell's; failing both, as the nearer of the two, or the one there is. With no such
// neighbour, or between two that descend, it belongs to no record: 0.
int64_t RecordOfCell(const char* before, const char* cell, const char* after, int64_t position,
                     bool jump = false);

// A record with cells beside the main sequence of ascending records (its strays: cells written
// late, after cells of a later record, by a desk that captured at the same time as another;
// cells of a record begun early, above the two cells after them). Such a record is read through
// its run in the main sequence and its own strays, in file order.
struct SpreadRecord {
  int64_t record = 0;
  int64_t end = 0;  // its strays are cells[end of the entry before .. end) of its StrayPlaces
  bool operator==(const SpreadRecord&) const = default;
};

// The places of the strays of the records that have some: the records in ascending order, each
// with the places of its strays in file order.
struct StrayPlaces {
  std::vector<SpreadRecord> spread;
  std::vector<int64_t> cells;

  // The record's entry, as an index into `spread`; -1 for a record without one. The entry
  // `hint` and the one after it are looked at first.
  int64_t IndexOf(int64_t record, int64_t hint = -1) const {
    if (spread.empty()) return -1;
    const int64_t size = static_cast<int64_t>(spread.size());
    if (hint >= 0 && hint < size && spread[static_cast<size_t>(hint)].record <= record) {
      // Readers that go through the records in order ask for the hint's record or a later one.
      if (spread[static_cast<size_t>(hint)].record == record) return hint;
      if (hint + 1 == size || spread[static_cast<size_t>(hint + 1)].record > record) return -1;
      if (spread[static_cast<size_t>(hint + 1)].record == record) return hint + 1;
    }
    return IndexFound(record);
  }
  // The places of entry `index` (none for -1): indexes `first` to `last` - 1 of `cells`.
  struct Range {
    int64_t first = 0, last = 0;
  };
  Range RangeAt(int64_t index) const {
    if (index < 0 || index >= static_cast<int64_t>(spread.size())) return {};
    return {index == 0 ? 0 : spread[static_cast<size_t>(index - 1)].end,
            spread[static_cast<size_t>(index)].end};
  }
  bool operator==(const StrayPlaces&) const = default;

 private:
  // The record's entry by halving, -1 for none.
  int64_t IndexFound(int64_t record) const;
};

// A bit for each cell (bit i for cell i), up to the word of the last bit set, with summaries
// that find the next or the previous clear bit in a few steps however many set bits lie
// between: the bits of summary k + 1 tell which words of summary k (of the bits, for k = 0) are
// all set.
class CellBits {
 public:
  // The word that holds the cell's bit (bit cell % 64); 0 past the last word.
  uint64_t Word(int64_t cell) const {
    const uint64_t word = static_cast<uint64_t>(cell) / 64;
    return cell >= 0 && word < levels_[0].size() ? levels_[0][word] : 0;
  }
  bool Has(int64_t cell) const { return cell >= 0 && ((Word(cell) >> (cell % 64)) & 1) != 0; }
  // Whether a bit is set from `first` to `last`.
  bool AnyWithin(int64_t first, int64_t last) const;
  void Set(int64_t cell);
  // Clears the bits from `cell` on.
  void ClearFrom(int64_t cell);
  // The first cell from `cell` (at least 0) on whose bit is clear; the last cell up to `cell`
  // whose bit is clear, -1 where there is none.
  int64_t NextClear(int64_t cell) const {
    return levels_[0].empty() ? std::max<int64_t>(cell, 0) : NextClearAt(0, cell);
  }
  int64_t PreviousClear(int64_t cell) const {
    return levels_[0].empty() ? std::max<int64_t>(cell, -1) : PreviousClearAt(0, cell);
  }
  bool Empty() const { return levels_[0].empty(); }
  bool operator==(const CellBits& other) const { return levels_[0] == other.levels_[0]; }

 private:
  int64_t NextClearAt(size_t level, int64_t position) const;
  int64_t PreviousClearAt(size_t level, int64_t position) const;
  std::vector<std::vector<uint64_t>> levels_ = std::vector<std::vector<uint64_t>>(1);
};

// How the records of a value file stand: the main sequence is every cell that is not a stray,
// and its records ascend.
struct ValueFileOrder {
  int64_t cells = 0;  // the whole cells the order was found for
  // The record count: the record of the main sequence's last cell, or a record begun early one
  // past every record before it, whichever is higher.
  int64_t lastRecord = 0;
  // A bit a cell, set for a stray: a file without strays has none.
  CellBits strays;
  // The same for the cells numbered more than one past every record before them that no cell
  // after goes on from: they are read as damaged cells are.
  CellBits jumps;
  // The places of the strays, in three parts that follow one another in the file: those the
  // passes before folded (shared by the copies of the order and never changed), those placed
  // since, and those among the last cells, which the cells appended after them may change. A
  // pass that follows the order on over appended cells gives up the third and adds to the
  // second, moving only the places it adds and those of the second part's records from the
  // lowest among them on, until the second holds a quarter as many as the first and is folded
  // into it.
  static constexpr int kParts = 3;
  std::shared_ptr<const StrayPlaces> folded = std::make_shared<const StrayPlaces>();
  StrayPlaces recent;
  StrayPlaces tail;
  const StrayPlaces& Part(int part) const {
    return part == 0 ? *folded : part == 1 ? recent : tail;
  }
  // The record's entry in each part (StrayPlaces::IndexOf), -1 where it has none; each part's
  // hint looked at first.
  using Entries = std::array<int64_t, kParts>;
  Entries EntriesOf(int64_t record, const Entries& hints) const {
    if (strays.Empty()) return {-1, -1, -1};
    return {folded->IndexOf(record, hints[0]), recent.IndexOf(record, hints[1]),
            tail.IndexOf(record, hints[2])};
  }
  // Every stray's place, the parts merged.
  StrayPlaces AllStrays() const;

  // The word of the stray bits that holds the cell's bit (bit cell % 64).
  uint64_t StrayWord(int64_t cell) const { return strays.Word(cell); }
  bool IsStray(int64_t cell) const { return strays.Has(cell); }
  bool IsJump(int64_t cell) const { return jumps.Has(cell); }
  // Whether some cell from `first` to `last` is a stray; a jump.
  bool StraysWithin(int64_t first, int64_t last) const;
  bool JumpsWithin(int64_t first, int64_t last) const;
  // The first cell of the main sequence from `cell` on (cells + 1 when there is none); the last
  // one up to `cell` (0 when there is none). Either in a few steps, however many strays lie
  // between.
  int64_t MainCellFrom(int64_t cell) const {
    return std::min(strays.NextClear(std::max<int64_t>(cell, 1)), cells + 1);
  }
  int64_t MainCellBefore(int64_t cell) const {
    // Bit 0 is never set: no cell 0 to be a stray.
    return std::max<int64_t>(strays.PreviousClear(std::min(cell, cells)), 0);
  }

  // The record of the main sequence's last cell up to every kIndexedCells-th cell before the
  // last cells (entry j: up to cell (j + 1) * kIndexedCells, 0 where there is none so far). They
  // ascend as the main sequence does, so a reader learns from them the stretch of cells where a
  // record's run begins, and reads that stretch alone.
  static constexpr int64_t kIndexedCells = 128;
  std::vector<int64_t> mainRecords;
  // The cells `first` to `last` among which lies the first cell of the main sequence whose
  // record is `record` or a later one (cells + 1, past `last`, where there is none).
  struct Stretch {
    int64_t first = 1, last = 0;
  };
  Stretch StretchOfRecord(int64_t record) const {
    const auto at = std::lower_bound(mainRecords.begin(), mainRecords.end(), record);
    const int64_t j = at - mainRecords.begin();
    if (at == mainRecords.end()) return {j * kIndexedCells + 1, cells};
    return {j * kIndexedCells + 1, (j + 1) * kIndexedCells};
  }

  // Where a record's cells lie, as the order tells before any cell is read: the stretch where its
  // run in the main sequence begins, and its strays' entries in each part (-1 where it has none).
  // A read of a record asks this first, then reads the cells.
  struct RecordPlaces {
    int64_t record = 0;
    Stretch runStart;
    Entries strays{-1, -1, -1};
    bool HasStrays() const {
      return std::any_of(strays.begin(), strays.end(), [](int64_t e) { return e >= 0; });
    }
  };
  RecordPlaces PlacesOf(int64_t record, const Entries& hints) const {
    return {record, StretchOfRecord(record), EntriesOf(record, hints)};
  }
};

// Where a pass over a file stood before a cell: the record of the main sequence's last cell so
// far and the record count so far; and where the look for jumps stood, the highest number of a
// cell that is no jump and that its place can hold.
struct PassState {
  int64_t mainRecord = 0;
  int64_t highest = 0;
};
struct JumpState {
  int64_t highest = 0;
};

// What a pass over a file leaves for the pass that follows its order on over the cells appended
// after them: the last cells from `tailCell` on, whose places the cells appended after them
// decide, with where the pass and the look for jumps stood before them; and a digest of the
// cells before them (each cell's record number, and the names and last marks about each damaged
// cell or jump, which RecordOfCell reads), so that a file that is the same where the order
// looked is known from any other however few of its cells differ.
struct OrderTail {
  int64_t tailCell = 0;
  PassState tail;
  JumpState tailJumps;
  uint64_t digest = 0;
};

// The order of the file's cells 1 to `cells`, found by one pass over them; `tail` says where the
// pass stood before the last ones.
void FindOrder(const files::RecordFile& file, ValueFileOrder& order, OrderTail& tail,
               int64_t cells);
// `order`, found for the first order.cells cells of the file with `tail` as its pass left it,
// followed on over the cells after them up to cell `cells`: only its last cells are placed again,
// with the cells after them, and only those are read.
void FollowOrder(const files::RecordFile& file, ValueFileOrder& order, OrderTail& tail,
                 int64_t cells);
// A copy of an order that a reader still holds, for a pass to follow on: the places of strays
// its passes folded are shared with it.
std::shared_ptr<ValueFileOrder> CopyToFollow(const ValueFileOrder& order);
// Whether the cells before tail.tailCell still give the digest the passes found for them: reads
// them once.
bool CellsGiveTheDigest(const files::RecordFile& file, const ValueFileOrder& order,
                        const OrderTail& tail);

// Tests only: how many cells the passes that found or followed orders have placed since the
// process began.
int64_t CellsPlacedByOrderPasses();
// Tests only: how many places of strays the passes have written, moved or copied since the
// process began.
int64_t StrayPlacesWritten();
// Tests only: how many words of bits the looks for the next or the previous cell of the main
// sequence have looked at since the process began.
int64_t WordsLookedAtForMainCells();
