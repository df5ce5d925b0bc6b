#include "database/value_file/value_order.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <string>

#include "database/records.h"
#include "database/value_file/value_cell_bytes.h"
#include "database/value_file/value_scan.h"
#include "platform/files/files.h"
#include "platform/files/record_file.h"

namespace {

using namespace valuecell;

// The pass over a file reads this many cells at a time (some 220 KB).
constexpr int64_t kPassCells = 4096;
// Whether a cell is a jump is known from the two cells after it; how a cell is read, from the
// cells on either side; whether it is a stray, from how the two cells after it are read. So the
// placing of this many last cells waits for the cells that may be appended after them.
constexpr int64_t kTailCells = 5;

std::atomic<int64_t> cellsPlaced{0};

// A stray of a record, as the pass meets it.
struct Stray {
  int64_t record = 0, cell = 0;
};

// Clears the bits of `bits` from `position` on, and the words left without a bit.
void ClearWordBitsFrom(std::vector<uint64_t>& bits, int64_t position) {
  const size_t word = static_cast<size_t>(position / 64);
  if (word < bits.size()) {
    bits[word] &= (uint64_t{1} << (position % 64)) - 1;
    bits.resize(word + 1);
  }
  while (!bits.empty() && bits.back() == 0) bits.pop_back();
}

int64_t wordsLookedAt = 0;

int64_t placesWritten = 0;

// Adds strays met since the last fold (each a record and a place) to the places of strays
// `into`. Those are all further on in the file than the places already there, so a record's
// places stay in file order. The two lists are merged in place from the back, so that only the
// entries from the lowest record among the new strays on move, and nothing is copied aside.
// A list that is to grow by little at a time (`growing`) grows to twice its size when it must,
// any other to the size it takes: the places are most of an order's memory.
void Fold(StrayPlaces& into, std::vector<Stray>& fresh, bool growing = false) {
  if (fresh.empty()) return;
  std::stable_sort(fresh.begin(), fresh.end(),
                   [](const Stray& a, const Stray& b) { return a.record < b.record; });
  std::vector<SpreadRecord>& entries = into.spread;
  std::vector<int64_t>& places = into.cells;
  // How many records of the fresh strays have no entry yet, walking both lists in record order.
  size_t newEntries = 0;
  auto entry = std::lower_bound(entries.begin(), entries.end(), fresh.front().record,
                                [](const SpreadRecord& s, int64_t r) { return s.record < r; });
  for (size_t f = 0; f < fresh.size(); ++f) {
    if (f > 0 && fresh[f].record == fresh[f - 1].record) continue;
    while (entry != entries.end() && entry->record < fresh[f].record) ++entry;
    newEntries += entry == entries.end() || entry->record != fresh[f].record;
  }
  // Walking both lists back from their ends: entriesLeft of the entries there were and
  // freshLeft of the fresh strays are still to be placed, into the entries and the places before
  // outEntries and outPlaces.
  size_t entriesLeft = entries.size(), freshLeft = fresh.size();
  size_t outEntries = entries.size() + newEntries;
  int64_t outPlaces = static_cast<int64_t>(places.size() + fresh.size());
  const int64_t placesBefore = static_cast<int64_t>(places.size());
  if (places.capacity() < static_cast<size_t>(outPlaces)) placesWritten += placesBefore;
  if (!growing) {
    entries.reserve(outEntries);
    places.reserve(static_cast<size_t>(outPlaces));
  }
  entries.resize(outEntries);
  places.resize(static_cast<size_t>(outPlaces));
  // From the last record back: each record's fresh places after the places it had.
  while (freshLeft > 0) {
    const bool had =
        entriesLeft > 0 && entries[entriesLeft - 1].record >= fresh[freshLeft - 1].record;
    const int64_t record = had ? entries[entriesLeft - 1].record : fresh[freshLeft - 1].record;
    const int64_t end = outPlaces;
    for (; freshLeft > 0 && fresh[freshLeft - 1].record == record; --freshLeft)
      places[static_cast<size_t>(--outPlaces)] = fresh[freshLeft - 1].cell;
    if (had) {
      const int64_t hadEnd = entries[entriesLeft - 1].end;
      const int64_t hadBegin = entriesLeft > 1 ? entries[entriesLeft - 2].end : 0;
      for (int64_t k = hadEnd; k > hadBegin;)
        places[static_cast<size_t>(--outPlaces)] = places[static_cast<size_t>(--k)];
      --entriesLeft;
    }
    entries[--outEntries] = {record, end};
  }
  placesWritten += static_cast<int64_t>(places.size()) - outPlaces;
  fresh.clear();
}

// The places of `places` as strays to fold.
std::vector<Stray> StraysOfPlaces(const StrayPlaces& places) {
  std::vector<Stray> strays;
  strays.reserve(places.cells.size());
  for (size_t e = 0; e < places.spread.size(); ++e) {
    const StrayPlaces::Range range = places.RangeAt(static_cast<int64_t>(e));
    for (int64_t k = range.first; k < range.last; ++k)
      strays.push_back({places.spread[e].record, places.cells[static_cast<size_t>(k)]});
  }
  return strays;
}

// What the cells of a file that an order was found for tell of it, beside its last cells: a
// digest of everything the order was found from (each cell's record number, and the names and
// last marks about each damaged cell or jump, which RecordOfCell reads), so that a file that is
// the same where the order looked is known from any other however few of its cells differ.
uint64_t MixedCell(uint64_t tag, uint64_t value) {
  uint64_t x = value ^ (tag * 0x9E3779B97F4A7C15ull);
  x ^= x >> 32;
  x *= 0xD6E8FEB86659FD93ull;
  x ^= x >> 32;
  x *= 0xD6E8FEB86659FD93ull;
  return x ^ (x >> 32);
}

// The record numbers' part of the digest for cells `first` to `last`, the first at `cell` and
// the others after it: a term a cell, mixed with its place, at a multiplication a cell.
// `impossible` is set where a cell's place cannot hold its record.
constexpr uint64_t kPlaceStep = 0x9E3779B97F4A7C15ull;  // the tag of cell i is i times this
inline uint64_t DigestTerm(int64_t stored, uint64_t tag) {
  const uint64_t x = (static_cast<uint64_t>(stored) ^ tag) * 0xD6E8FEB86659FD93ull;
  return x ^ (x >> 31);
}
uint64_t RecordsDigest(const char* cell, int64_t first, int64_t last, bool& impossible) {
  uint64_t sum = 0, tag = static_cast<uint64_t>(first) * kPlaceStep;
  bool outside = false;
  for (int64_t i = first; i <= last; ++i, cell += kZbdEntryLength, tag += kPlaceStep) {
    const int64_t stored = StoredRecord(cell);
    outside |= static_cast<uint64_t>(stored) - 1 >= static_cast<uint64_t>(i);
    sum += DigestTerm(stored, tag);
  }
  impossible = outside;
  return sum;
}

// The names and last marks of a damaged cell or jump and of its neighbours (null where there is
// none), by which it was read.
uint64_t NeighbourhoodTerm(int64_t place, const char* before, const char* cell, const char* after) {
  uint64_t sum = 0;
  const char* const around[] = {before, cell, after};
  for (uint64_t k = 0; k < 3; ++k) {
    if (!around[k]) continue;
    const NameWords words = WordsOfName(around[k]);
    const uint64_t tag = static_cast<uint64_t>(place) * 16 + 1 + k * 5;
    for (uint64_t w = 0; w < words.size(); ++w) sum += MixedCell(tag + w, words[w]);
    sum += MixedCell(tag + 4, IsLastCharacter(around[k]) ? 1 : 0);
  }
  return sum;
}

// Takes the last cells' places out of a kept order, so that the pass can place them again with
// the cells appended after them.
void ForgetTail(const OrderTail& tail, ValueFileOrder& order) {
  order.tail = {};
  order.strays.ClearFrom(tail.tailCell);
  order.jumps.ClearFrom(tail.tailCell);
}

// The strays placed since the last fold, folded into the places the order shares once they are
// a quarter as many, so that each place is moved a few times at most however often the order
// is followed on.
void FoldRecentWhenMany(ValueFileOrder& order) {
  if (order.recent.cells.size() <= order.folded->cells.size() / 4 + 4096) return;
  auto folded = std::make_shared<StrayPlaces>(*order.folded);
  placesWritten += static_cast<int64_t>(folded->cells.size());
  std::vector<Stray> recent = StraysOfPlaces(order.recent);
  Fold(*folded, recent);
  order.folded = std::move(folded);
  order.recent = {};
}

// One pass over the cells from cell `fromCell` on, up to cell `cells`, going on from where the
// pass stood before it (the start of the file, or the kept order's tail): a stretch of cells at
// a time, each placed at once where it goes on as one desk writes, else by the look for jumps
// and the placing of each cell beside the main sequence or in it.
class OrderPass {
 public:
  OrderPass(const files::RecordFile& file, OrderTail& tail, ValueFileOrder& order, int64_t fromCell,
            int64_t cells)
      : file_(file),
        tail_(tail),
        order_(order),
        fromCell_(fromCell),
        cells_(cells),
        tailCell_(std::max<int64_t>(cells - kTailCells + 1, 1)),
        state_(fromCell > 1 ? tail.tail : PassState{}),
        jumps_(fromCell > 1 ? tail.tailJumps : JumpState{}),
        jumpsKnown_(fromCell - 1),
        into_(fromCell > 1 ? order.recent : found_) {}

  void Run() {
    if (fromCell_ == 1) tail_.digest = 0;
    tail_.tailCell = tailCell_;
    for (int64_t first = fromCell_; first <= cells_;) {
      const int64_t last = std::min((first - 1) / kPassCells * kPassCells + kPassCells, cells_);
      ReadStretch(first, last);
      if (!PlaceAscendingStretch(first, last)) {
        DecideJumps(std::min(last + 3, cells_));
        PlaceCells(first, last);
      }
      cellsPlaced += last - first + 1;
      StepValueScan();
      first = last + 1;
    }
    Fold(into_, fresh_, fromCell_ > 1);
    Fold(order_.tail, tailStrays_, true);
    if (fromCell_ == 1) order_.folded = std::make_shared<const StrayPlaces>(std::move(found_));
    order_.cells = cells_;
    order_.lastRecord = state_.highest;
  }

 private:
  // Each cell is placed knowing how the two after it are read, each of those read with its
  // neighbours, each of which is a jump or not by the two cells after it: the stretch is read
  // with the cell before it and five after it.
  void ReadStretch(int64_t first, int64_t last) {
    from_ = std::max<int64_t>(first - 1, 1);
    to_ = std::min(last + 5, cells_);
    file_.GetRun(from_, to_ - from_ + 1, bytes_);
  }
  const char* At(int64_t i) const {
    return bytes_.data() + static_cast<size_t>(i - from_) * kZbdEntryLength;
  }
  // A cell among the bytes read; none for a cell outside them.
  const char* Raw(int64_t i) const { return i < from_ || i > to_ ? nullptr : At(i); }
  bool PossibleAt(int64_t i) const { return i <= to_ && IsPossibleRecord(StoredRecord(Raw(i)), i); }

  // A stretch whose numbers go on from where the pass stood by one at the most, as one desk
  // writes its records, up to the cells its last ones are placed by, holds no jump, damaged
  // cell or stray: every cell is its own record's, in the main sequence. Places it, or says
  // that it is no such stretch.
  bool PlaceAscendingStretch(int64_t first, int64_t last) {
    const int64_t through = std::min(last + 3, cells_);
    if (through >= tailCell_ || order_.jumps.AnyWithin(first - 1, jumpsKnown_)) return false;
    int64_t before = state_.mainRecord, highest = jumps_.highest;
    // The cells placed go into the digest as they are looked at.
    uint64_t digest = 0, tag = static_cast<uint64_t>(first) * kPlaceStep;
    for (int64_t k = first; k <= through; ++k, tag += kPlaceStep) {
      const int64_t stored = StoredRecord(At(k));
      if (stored < std::max<int64_t>(before, 1) || stored > highest + 1) return false;
      before = stored;
      if (k > jumpsKnown_) highest = std::max(highest, stored);
      digest += DigestTerm(stored, tag);
    }
    // Less the cells after the stretch, looked at for how its last ones are placed.
    for (int64_t k = through; k > last; --k, tag -= kPlaceStep)
      digest -= DigestTerm(StoredRecord(At(k)), tag - kPlaceStep);
    jumpsKnown_ = through;
    jumps_.highest = highest;
    for (int64_t k = (first + kIndexed - 1) / kIndexed * kIndexed; k <= last; k += kIndexed)
      Index(k, StoredRecord(At(k)));
    state_.mainRecord = StoredRecord(At(last));
    state_.highest = std::max(state_.highest, state_.mainRecord);
    tail_.digest += digest;
    return true;
  }

  // A cell numbered more than one past every record before it is a jump unless one of the
  // two cells after it goes on from its number.
  void DecideJumps(int64_t decideTo) {
    while (jumpsKnown_ < decideTo) {
      const int64_t i = ++jumpsKnown_;
      if (i == tailCell_) tail_.tailJumps = jumps_;
      const int64_t stored = StoredRecord(At(i));
      // At most one past every record before it, which its place can always hold.
      if (stored >= 1 && stored <= jumps_.highest + 1) [[likely]] {
        jumps_.highest = std::max(jumps_.highest, stored);
        continue;
      }
      if (!IsPossibleRecord(stored, i)) continue;
      bool jump = true;
      for (int64_t k = i + 1; jump && k <= std::min(i + 2, cells_); ++k)
        if (PossibleAt(k) && StoredRecord(Raw(k)) - stored >= 0 &&
            StoredRecord(Raw(k)) - stored <= 1)
          jump = false;
      if (jump)
        order_.jumps.Set(i);
      else
        jumps_.highest = stored;
    }
  }

  bool IsJump(int64_t i) const { return jumpsHere_ && order_.IsJump(i); }
  // The record cell i is read as: the one it holds where its place can hold it and it is no
  // jump, else the one its neighbours give it.
  int64_t RecordOf(int64_t i) const {
    const char* cell = At(i);
    if (const int64_t stored = StoredRecord(cell); !IsJump(i) && IsPossibleRecord(stored, i))
        [[likely]]
      return stored;
    return RecordOfCell(IsJump(i - 1) ? nullptr : Raw(i - 1), cell,
                        i < cells_ && !IsJump(i + 1) ? Raw(i + 1) : nullptr, i, IsJump(i));
  }

  // Places each cell of the stretch in the main sequence or beside it, and adds the cells
  // before the tail to the digest.
  void PlaceCells(int64_t first, int64_t last) {
    jumpsHere_ = order_.jumps.AnyWithin(first - 1, last + 3);
    int64_t record = RecordOf(first);
    int64_t next = first < cells_ ? RecordOf(first + 1) : -1;
    for (int64_t i = first; i <= last; ++i) {
      if (i == tailCell_) tail_.tail = state_;
      if (i < tailCell_) AddToDigest(i);
      const int64_t afterNext = i + 1 < cells_ ? RecordOf(i + 2) : -1;
      // A cell joins the main sequence unless it belongs to no record, to a record before the
      // main sequence's last, or to a later record than the two cells after it, the first of
      // which goes on with the main sequence (a cell begun early). A cell begun early one past
      // every record so far begins a record, which counts.
      const bool early = record > state_.mainRecord && next >= 1 && next >= state_.mainRecord &&
                         next < record && afterNext < record;
      if (record < 1 || record < state_.mainRecord || early) [[unlikely]] {
        PlaceStray(i, record);
        if (early && record == state_.highest + 1) state_.highest = record;
      } else {
        state_.mainRecord = record;
        state_.highest = std::max(state_.highest, record);
      }
      if (i % kIndexed == 0) Index(i, state_.mainRecord);
      record = next;
      next = afterNext;
    }
  }

  // The record of the main sequence's last cell up to cell i, where the order keeps it: the
  // places of the last cells wait for the cells appended after them.
  static constexpr int64_t kIndexed = ValueFileOrder::kIndexedCells;
  void Index(int64_t i, int64_t mainRecord) {
    if (i < tailCell_ && static_cast<int64_t>(order_.mainRecords.size()) == i / kIndexed - 1)
      order_.mainRecords.push_back(mainRecord);
  }

  void AddToDigest(int64_t i) {
    const char* cell = At(i);
    bool impossible = false;
    tail_.digest += RecordsDigest(cell, i, i, impossible);
    if (impossible || IsJump(i)) [[unlikely]]
      tail_.digest += NeighbourhoodTerm(i, i > 1 ? Raw(i - 1) : nullptr, cell,
                                        i < cells_ ? Raw(i + 1) : nullptr);
  }

  void PlaceStray(int64_t i, int64_t record) {
    order_.strays.Set(i);
    if (record < 1) return;
    if (i >= tailCell_) {
      tailStrays_.push_back({record, i});
      return;
    }
    fresh_.push_back({record, i});
    if (fresh_.size() > into_.cells.size() / 4 + 4096) Fold(into_, fresh_, fromCell_ > 1);
  }

  const files::RecordFile& file_;
  OrderTail& tail_;
  ValueFileOrder& order_;
  const int64_t fromCell_, cells_, tailCell_;
  PassState state_;
  JumpState jumps_;
  int64_t jumpsKnown_;      // the last cell known to be a jump or not
  bool jumpsHere_ = false;  // whether the stretch being placed or its neighbours hold jumps
  // The strays before the tail are folded into the places the pass finds (a pass from the first
  // cell) or the order's recent ones (one that follows it on): those met since the last fold.
  StrayPlaces found_;
  StrayPlaces& into_;
  std::vector<Stray> fresh_;
  std::vector<Stray> tailStrays_;  // the strays among the last cells
  std::string bytes_;              // cells from_ to to_
  int64_t from_ = 1, to_ = 0;
};

}  // namespace

bool CellsGiveTheDigest(const files::RecordFile& file, const ValueFileOrder& order,
                        const OrderTail& tail) {
  std::string bytes;
  const int64_t end = tail.tailCell - 1;  // the last cell the digest holds
  uint64_t digest = 0;
  for (int64_t first = 1; first <= end; first += kPassCells) {
    const int64_t last = std::min(first + kPassCells - 1, end);
    // With the cell on either side, which a damaged cell is read by.
    const int64_t from = std::max<int64_t>(first - 1, 1), to = std::min(last + 1, order.cells);
    file.GetRun(from, to - from + 1, bytes);
    const auto at = [&](int64_t i) {
      return bytes.data() + static_cast<size_t>(i - from) * kZbdEntryLength;
    };
    bool impossible = false;
    digest += RecordsDigest(at(first), first, last, impossible);
    // The cells read by their neighbours, seldom any.
    if (impossible || order.jumps.AnyWithin(first, last)) [[unlikely]] {
      for (int64_t i = first; i <= last; ++i)
        if (!IsPossibleRecord(StoredRecord(at(i)), i) || order.IsJump(i))
          digest += NeighbourhoodTerm(i, i > 1 ? at(i - 1) : nullptr, at(i), at(i + 1));
    }
    StepValueScan();
  }
  return digest == tail.digest;
}

int64_t RecordOfCell(const char* before, const char* cell, const char* after, int64_t position,
                     bool jump) {
  const int64_t stored = StoredRecord(cell);
  if (!jump && IsPossibleRecord(stored, position)) return stored;
  const bool low = before && IsPossibleRecord(StoredRecord(before), position - 1);
  // The cell after lends its record only where this cell could hold it.
  const bool high = after && IsPossibleRecord(StoredRecord(after), position);
  const int64_t lowRecord = low ? StoredRecord(before) : 0;
  const int64_t highRecord = high ? StoredRecord(after) : 0;
  if (low && !IsLastCharacter(before) && SameName(before, cell)) return lowRecord;
  if (high && !IsLastCharacter(cell) && SameName(after, cell)) return highRecord;
  if (low && high) {
    if (lowRecord > highRecord) return 0;
    return stored < 1 ? lowRecord : highRecord;
  }
  return low ? lowRecord : highRecord;
}

bool CellBits::AnyWithin(int64_t first, int64_t last) const {
  const std::vector<uint64_t>& bits = levels_[0];
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, static_cast<int64_t>(bits.size()) * 64 - 1);
  for (int64_t i = first; i <= last;) {
    const int64_t span = std::min(64 - i % 64, last - i + 1);
    const uint64_t mask = span == 64 ? ~uint64_t{0} : (uint64_t{1} << span) - 1;
    if (((bits[static_cast<size_t>(i / 64)] >> (i % 64)) & mask) != 0) return true;
    i += span;
  }
  return false;
}

void CellBits::Set(int64_t position) {
  // A word all set sets its bit in the summary above, and so on up.
  for (size_t level = 0;; ++level) {
    if (level == levels_.size()) levels_.emplace_back();
    std::vector<uint64_t>& bits = levels_[level];
    const size_t word = static_cast<size_t>(position / 64);
    if (word >= bits.size()) bits.resize(word + 1, 0);
    bits[word] |= uint64_t{1} << (position % 64);
    if (bits[word] != ~uint64_t{0}) return;
    position = static_cast<int64_t>(word);
  }
}

void CellBits::ClearFrom(int64_t cell) {
  // The word of the first bit cleared is no longer all set, nor is any word above it.
  for (size_t level = 0; level < levels_.size(); ++level, cell /= 64)
    ClearWordBitsFrom(levels_[level], cell);
}

int64_t CellBits::NextClearAt(size_t level, int64_t position) const {
  const std::vector<uint64_t>& bits = levels_[level];
  const int64_t size = static_cast<int64_t>(bits.size());
  position = std::max<int64_t>(position, 0);
  const int64_t word = position / 64;
  ++wordsLookedAt;
  if (word >= size) return position;
  if (const uint64_t clear = ~bits[static_cast<size_t>(word)] & (~uint64_t{0} << (position % 64)))
    return word * 64 + std::countr_zero(clear);
  // The first word after it that is not all set: as the summary above tells, or, in the
  // highest, whose words are never all set, the next one.
  const int64_t next = level + 1 < levels_.size() ? NextClearAt(level + 1, word + 1) : word + 1;
  if (next >= size) return next * 64;
  return next * 64 + std::countr_zero(~bits[static_cast<size_t>(next)]);
}

int64_t CellBits::PreviousClearAt(size_t level, int64_t position) const {
  if (position < 0) return -1;
  const std::vector<uint64_t>& bits = levels_[level];
  const int64_t size = static_cast<int64_t>(bits.size());
  const int64_t word = position / 64;
  ++wordsLookedAt;
  if (word >= size) return position;
  const int bit = static_cast<int>(position % 64);
  const uint64_t upTo = bit == 63 ? ~uint64_t{0} : (uint64_t{1} << (bit + 1)) - 1;
  if (const uint64_t clear = ~bits[static_cast<size_t>(word)] & upTo)
    return word * 64 + 63 - std::countl_zero(clear);
  const int64_t before =
      level + 1 < levels_.size() ? PreviousClearAt(level + 1, word - 1) : word - 1;
  if (before < 0) return -1;
  return before * 64 + 63 - std::countl_zero(~bits[static_cast<size_t>(before)]);
}

bool ValueFileOrder::StraysWithin(int64_t first, int64_t last) const {
  return strays.AnyWithin(std::max<int64_t>(first, 1), std::min(last, cells));
}

bool ValueFileOrder::JumpsWithin(int64_t first, int64_t last) const {
  return jumps.AnyWithin(std::max<int64_t>(first, 1), std::min(last, cells));
}

int64_t StrayPlaces::IndexFound(int64_t record) const {
  const auto at = std::lower_bound(spread.begin(), spread.end(), record,
                                   [](const SpreadRecord& s, int64_t r) { return s.record < r; });
  return at != spread.end() && at->record == record ? at - spread.begin() : -1;
}

StrayPlaces ValueFileOrder::AllStrays() const {
  StrayPlaces all = *folded;
  for (int part = 1; part < kParts; ++part) {
    std::vector<Stray> strays = StraysOfPlaces(Part(part));
    Fold(all, strays);
  }
  return all;
}

void FindOrder(const files::RecordFile& file, ValueFileOrder& order, OrderTail& tail,
               int64_t cells) {
  order = {};
  tail = {};
  if (cells > 0) OrderPass(file, tail, order, 1, cells).Run();
}

void FollowOrder(const files::RecordFile& file, ValueFileOrder& order, OrderTail& tail,
                 int64_t cells) {
  ForgetTail(tail, order);
  OrderPass(file, tail, order, tail.tailCell, cells).Run();
  FoldRecentWhenMany(order);
}

std::shared_ptr<ValueFileOrder> CopyToFollow(const ValueFileOrder& order) {
  placesWritten += static_cast<int64_t>(order.recent.cells.size() + order.tail.cells.size());
  return std::make_shared<ValueFileOrder>(order);
}

int64_t CellsPlacedByOrderPasses() { return cellsPlaced; }

int64_t WordsLookedAtForMainCells() { return wordsLookedAt; }

int64_t StrayPlacesWritten() { return placesWritten; }
