// The cells of a value file as every scan reads them (the record fill, the readers of the
// linked and the template database, the search and the record list): read from the file in
// blocks and decoded once into the little each scan looks at, so that a scan costs no file call
// per cell. Only whole cells are read; what a cell holds is never trusted beyond being compared
// (a damaged name ends at the end of its field).
// The rules of the value file: docs/value-file.md.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/value_file/kept_orders.h"
#include "database/value_file/value_cell_bytes.h"
#include "platform/files/record_file.h"

// The record a cell belongs to, as every reader reads it: the number it holds where that is
// possible at its place, the record its neighbours give a damaged cell (RecordOfCell,
// database/value_file/value_order.h). Where the file's records do not ascend (two desks captured at
// once, or a cell begun early), the cells beside the main sequence of ascending records are strays
// (ValueFileOrder): the jumps and the scans in order pass over them, and a record that has some
// is read through its run in the main sequence and its own strays, in file order, whatever lies
// between them, so that reading a record costs its own cells and those among its run. Only the
// cells as stored decide, never a neighbour as read, so a cell reads the same in whatever block
// it is read.
//
// One cell, decoded.
struct ScannedCell {
  int64_t record = 0;  // the record the cell is read as belonging to, 0 for none
  uint8_t character = 0;
  uint8_t last = 0;   // 1 on the last character of a value
  uint8_t name = 0;   // which of the names asked for the cell carries, from 1; 0 for any other
  uint8_t stray = 0;  // 1 for a cell beside the main sequence
  // How many cells from this one on, to the end of its block (or of the strays read with it
  // that follow one another in the file), read as the same record, carry the same name number
  // and are strays alike: a scan that wants none of them passes over them in one step.
  uint16_t run = 1;
  // The first definition of the cell's name among the fields defined beside the file, from 0;
  // -1 for a name no definition has, and for every cell until the fields' order is asked for
  // (FieldsInOrder).
  int16_t field = -1;
};

// What a visitor of a record's cells (ValueCellFile::VisitRecordCells) asks for next.
enum class CellWalk { goOn, endRun, stop };

// Whether a reader passes through the file in order, so that the blocks after the one it reads
// are read ahead while it works on that one (the cells it gets are the same either way).
enum class BlockOrder { jumps, inOrder };

class ValueCellFile {
 public:
  // Opens the value file for reading; `blockCells` cells are read at a time, and the windows
  // run once a block. A missing or unreadable file, or an empty path, has no cells.
  ValueCellFile(std::string_view path, int blockCells, BlockOrder order = BlockOrder::jumps);
  ValueCellFile(const ValueCellFile&) = delete;
  ValueCellFile& operator=(const ValueCellFile&) = delete;

  int64_t CellCount() const { return cellCount_; }
  // False once the file is longer or shorter than when it was opened.
  bool KeepsItsLength() const { return file_.Length() == length_; }
  // Whether the file is still as it was when it was opened, as its stamp tells: false for a file
  // changed since, or changed too lately before to be told from its next change.
  bool StillAsOpened() const;
  // The number by which the cells that carry this field name are known (ScannedCell::name).
  // A name not asked for before makes the blocks read so far be decoded anew.
  uint8_t NameNumber(std::string_view fieldName);
  // Cell i, from 1 to CellCount(); an empty cell for any other i.
  const ScannedCell& Cell(int64_t i) {
    if (i >= hotFirst_ && i < hotEnd_) return hot_[i - hotFirst_];
    return LoadCell(i);
  }
  // The cells from cell i on to the end of its block, one after another; none outside the file.
  std::span<const ScannedCell> CellsFrom(int64_t i) {
    if (i < 1 || i > cellCount_) return {};
    const ScannedCell& cell = Cell(i);
    return {&cell, static_cast<size_t>(hotEnd_ - i)};
  }
  // How many names have numbers (NameNumber).
  size_t NameCount() const { return names_.size(); }
  // The field name cell i carries: up to its zero byte, or the whole field without one.
  std::string_view CellName(int64_t i);

  // How the file's records stand, found or kept when first asked (kept_orders.h).
  const ValueFileOrder& Order();

  // Two ways to the first cell of the main sequence from cell `from` on whose record is
  // `record` or a later one (CellCount() + 1 when there is none). Both find it, and so agree,
  // as the main sequence's records ascend.
  //
  // Cell by cell, for a scan that goes through the file in order: asked with a cell and a
  // record no lower than the last time, it goes on from where it stopped then, so a whole
  // search passes over the file once.
  int64_t FirstCellOfRecordFrom(int64_t from, const ValueFileOrder::RecordPlaces& places);
  int64_t FirstCellOfRecordFrom(int64_t from, int64_t record) {
    return FirstCellOfRecordFrom(from, PlacesOf(record));
  }
  // For a read that jumps: the order tells the stretch of ValueFileOrder::kIndexedCells cells
  // where the record's run begins (ValueFileOrder::StretchOfRecord); the cell is looked for there
  // from `from` on, in steps that double, then by halving the rest, so that a record anywhere in
  // the file costs a block of cells or two. Asked from the same cell or a later one for the
  // same record or a later one, it looks from its last answer on, so that a reader going
  // through the records in order from one cell finds each near the one before.
  int64_t FindRecordFrom(int64_t from, const ValueFileOrder::RecordPlaces& places);
  int64_t FindRecordFrom(int64_t from, int64_t record) {
    return FindRecordFrom(from, PlacesOf(record));
  }
  // Where the record's cells lie, as the order tells (ValueFileOrder::PlacesOf): what a read of
  // the record asks before it reads a cell. The places of the strays found last are looked at
  // first, as readers go through the records in order.
  ValueFileOrder::RecordPlaces PlacesOf(int64_t record) {
    if (record == places_.record) return places_;
    places_ = Order().PlacesOf(record, strayHints_);
    for (size_t part = 0; part < places_.strays.size(); ++part)
      if (places_.strays[part] >= 0) strayHints_[part] = places_.strays[part];
    return places_;
  }
  // Whether the record has strays, and so is read through them as well as its run.
  bool HasStrays(int64_t record) { return PlacesOf(record).HasStrays(); }
  // Calls `visit(first, cells)` with the cells of the record at `places` in file order, a stretch
  // of cells that follow one another in the file at a time (`first` is the place of the first): its
  // strays before its run in the main sequence, the run from cell `mainFirst` on (the first cell
  // of the main sequence of the record or a later one, as the caller found it), which goes on
  // to the end of the file, then its strays after it. Cells of other records lie among those
  // of the run; the visitor passes over them, ends the run at the first cell of a later record
  // in the main sequence (CellWalk::endRun), and ends the walk once it has what it wants
  // (CellWalk::stop). Strays among the cells the reader holds, or in the block it reads next,
  // are read there; the others a window at a time: those of the record and those of the records
  // after it, a block's worth of them, so that a reader going through the records in order
  // reads each stray once, in few reads.
  template <typename Visit>
  void VisitRecordCells(const ValueFileOrder::RecordPlaces& places, int64_t mainFirst,
                        Visit&& visit);
  // The values of every numbered name of a record as a reader gathered them
  // (RecordValues, database/database_files.cpp), kept for the last record until another name is
  // numbered or the cells are decoded anew, for readers that take several fields of a record
  // one after another: those kept for the record, or null; and the list into which the
  // record's values are to be gathered, kept from then on.
  const std::vector<std::string>* KeptValues(int64_t record) const {
    return record == answers_.valuesRecord && answers_.valuesNames == names_.size()
               ? &answers_.values
               : nullptr;
  }
  std::vector<std::string>& KeepValues(int64_t record) {
    answers_.valuesRecord = record;
    answers_.valuesNames = names_.size();
    answers_.values.assign(names_.size() + 1, std::string());
    return answers_.values;
  }

  // The first cell of the record's run in the main sequence, found back from `cell`, one of its
  // cells there; the answer for the last record asked is kept.
  int64_t RunFirstCell(int64_t record, int64_t cell);
  // Whether the fields of the record's run in the main sequence (`cell` is one of its cells
  // there) come in the order in which they are defined beside the file (the field definitions
  // of the same name with ".z04"; a name's first definition decides), each in one stretch;
  // names no definition has are passed over. Then a read of the record's fields in that order
  // from a cursor inside the record gives what a read of the whole record gives; two desks that
  // gave their records one number, or a desk that wrote fields out of their order, make records
  // whose fields do not. The answer for the last record asked is kept.
  bool FieldsInOrder(int64_t record, int64_t cell);

  // Cell k, or where it is a stray, the first cell of the main sequence after it: a walk along
  // a record's run passes over a stretch of strays at once, as none of them is the record's
  // own (strays of a record lie after its run, or before it where begun early).
  int64_t PassStrays(int64_t k) { return Cell(k).stray ? Order().MainCellFrom(k) : k; }

  // The record count (ValueFileOrder::lastRecord); 0 for a file without cells.
  int64_t LastRecordNumber() { return Order().lastRecord; }

 private:
  struct Block {
    int64_t number = -1;  // -1: holds nothing
    std::vector<ScannedCell> cells;
  };
  const ScannedCell& LoadCell(int64_t i);
  void Decode(Block& block, int64_t number);
  // Decodes the cells of a block as stored, marking the strays where the block has some (and
  // their fields once the fields' order is known). Returns, for a block without strays, whether
  // its records descend anywhere; for one with strays, whether a cell's record is damaged.
  template <bool kStrays, bool kFields>
  bool DecodeCells(Block& block, int64_t first);
  // Reads the fields defined beside the file, and decodes the blocks read so far anew.
  void LearnFieldOrder();
  // Reads the damaged cells of a block by their neighbours, then counts the runs anew.
  void PlaceRecords(Block& block, int64_t first);
  // Whether cell i is in a block this reader holds decoded, or in the block after the highest
  // it has decoded, which a reader going through the file in order reads next.
  bool HoldsNear(int64_t i) const {
    const int64_t number = (i - 1) / blockCells_;
    return blocks_[static_cast<size_t>(number % static_cast<int64_t>(blocks_.size()))].number ==
               number ||
           number == highestBlock_ + 1;
  }
  // Decodes the strays of part `part` of the order from its place `index` on into the window:
  // at least up to its place `upTo` - 1 where that is not far, and a block's worth of strays
  // where there are as many.
  void LoadStrays(int part, int64_t index, int64_t upTo);
  // Forgets every cell decoded (a name numbered, the fields' order learnt).
  void ForgetDecoded();
  // Reads the cells of block `number` and the cell on either side of it into bytes_.
  void ReadBlockBytes(int64_t number);
  // Those cells: the first and how many.
  std::pair<int64_t, int64_t> BlockBytes(int64_t number) const;
  const char* RawCell(int64_t i) const;
  // What a reader makes of a name: its number (ScannedCell::name) and, once the fields' order is
  // known, its definition (ScannedCell::field).
  struct MetName {
    uint8_t name = 0;
    int16_t field = -1;
  };
  MetName MakeMetName(const char* cell) const;
  // The slot among the names met lately of the name `cell` carries: the name met last before
  // that of slot `after` where the cell carries it (cells of records one after another carry
  // their names in the same turn), else slot `after`'s own (cells of one field whose copies'
  // marks differ), else looked up by the name.
  uint8_t NameSlot(const char* cell, uint8_t after) {
    const uint8_t slot = metNames_.Before(after);
    if (metNames_.Holds(slot, valuecell::WordsOfName(cell))) [[likely]]
      return slot;
    return NameSlotMissed(cell, after);
  }
  uint8_t NameSlotMissed(const char* cell, uint8_t after);
  uint8_t NameSlot(const char* cell) {
    return metNames_.SlotOf(valuecell::WordsOfName(cell), cell,
                            [this](const char* c) { return MakeMetName(c); });
  }

  // The strays of one part of the order (ValueFileOrder::Part) decoded a window at a time, in
  // the order of the part's places: those of a record and of the records after it. Forgotten
  // with every cell decoded (a name numbered, the fields' order learnt).
  struct StrayWindow {
    int part = -1;
    int64_t first = 0;  // the index among the part's places of the first cell
    std::vector<ScannedCell> cells;
    std::string bytes;  // the cells read last for it
    bool Holds(int inPart, int64_t index) const {
      return inPart == part && index >= first && index < first + static_cast<int64_t>(cells.size());
    }
    void Forget() {
      part = -1;
      cells.clear();
    }
  };
  // What the reader answered last of one record, for readers that take several fields of a
  // record one after another: each answer is kept until another record is asked; the values
  // also until a name is numbered or a cell decoded anew.
  struct RecordAnswers {
    int64_t valuesRecord = 0;  // KeptValues: of which record, with how many names numbered
    size_t valuesNames = 0;
    std::vector<std::string> values;
    int64_t runRecord = 0, runFirst = 0;  // RunFirstCell
    int64_t orderedRecord = 0;            // FieldsInOrder, and its answer
    bool ordered = true;
  };
  // A look for the first cell of a record from a cell (FirstCellOfRecordFrom, FindRecordFrom)
  // as it was last asked and answered: no main cell from the cell asked to the answer reached
  // the record, so a look from that cell or a later one for that record or a later one starts
  // there. Kept while the reader is open.
  struct RecordLook {
    bool known = false;
    int64_t from = 0, record = 0, answer = 0;
    // Where a look from `from` for `record` may start.
    int64_t StartFor(int64_t lookFrom, int64_t lookRecord) const {
      return known && lookFrom >= from && lookRecord >= record ? std::max(lookFrom, answer)
                                                               : lookFrom;
    }
    void Keep(int64_t lookFrom, int64_t lookRecord, int64_t found) {
      *this = {true, lookFrom, lookRecord, found};
    }
  };
  // The fields defined beside the file by name, each its first definition, once asked for
  // (FieldsInOrder).
  struct FieldOrder {
    bool known = false;
    std::unordered_map<std::string, int16_t> ofName;
  };

  files::RecordFile file_;
  std::string path_;
  std::shared_ptr<const ValueFileOrder> recordOrder_;
  int blockCells_;
  BlockOrder order_;
  int64_t length_ = 0;
  int64_t cellCount_ = 0;
  files::FileStamp openStamp_;  // the stamp when opened, and whether it was settled then
  bool openSettled_ = false;
  std::vector<std::string> names_;
  size_t lastNamed_ = 0;                   // the index of the name NameNumber answered last
  valuecell::MetNames<MetName> metNames_;  // the names met lately
  std::array<Block, 4> blocks_;            // block n is kept in blocks_[n % 4]
  std::string bytes_;  // cells bytesFirst_ on: block bytesBlock_ and its neighbours, as last read
  int64_t bytesBlock_ = -1;
  int64_t bytesFirst_ = 1;
  const ScannedCell* hot_ = nullptr;
  int64_t hotFirst_ = 0, hotEnd_ = 0;  // the cells hot_ holds: hotFirst_ <= i < hotEnd_
  int64_t highestBlock_ = -1;          // the highest block decoded
  RecordLook inOrderLook_, jumpingLook_;
  // The places PlacesOf found for the last record it was asked, and the last strays' entries
  // found in each part.
  ValueFileOrder::RecordPlaces places_ = NoPlaces();
  static ValueFileOrder::RecordPlaces NoPlaces() {
    ValueFileOrder::RecordPlaces none;
    none.record = std::numeric_limits<int64_t>::min();
    return none;
  }
  ValueFileOrder::Entries strayHints_{-1, -1, -1};
  FieldOrder fields_;
  StrayWindow window_;
  RecordAnswers answers_;
};

template <typename Visit>
void ValueCellFile::VisitRecordCells(const ValueFileOrder::RecordPlaces& places, int64_t mainFirst,
                                     Visit&& visit) {
  const ValueFileOrder& order = Order();
  const int64_t record = places.record;
  const ValueFileOrder::Entries& entries = places.strays;
  // The record's strays part after part, as the parts follow one another in the file: the next
  // is the place `next` of part `part`, whose places of the record end before `last`.
  int part = 0;
  StrayPlaces::Range range = order.Part(part).RangeAt(entries[0]);
  int64_t next = range.first;
  // The record's strays before cell `before`, a stretch of cells one after another at a time.
  const auto visitStrays = [&](int64_t before) {
    for (;;) {
      while (next >= range.last && part + 1 < ValueFileOrder::kParts) {
        ++part;
        range = order.Part(part).RangeAt(entries[static_cast<size_t>(part)]);
        next = range.first;
      }
      const std::vector<int64_t>& places = order.Part(part).cells;
      if (next >= range.last || places[static_cast<size_t>(next)] >= before) return true;
      // The strays one after another in the file from this one on.
      const int64_t first = places[static_cast<size_t>(next)];
      int64_t count = 1;
      while (next + count < range.last &&
             places[static_cast<size_t>(next + count)] == first + count && first + count < before)
        ++count;
      std::span<const ScannedCell> cells;
      if (HoldsNear(first)) {
        // Among the cells this reader holds, or in the block it reads next: read there.
        cells = CellsFrom(first);
        cells = cells.first(std::min(cells.size(), static_cast<size_t>(count)));
      } else {
        if (!window_.Holds(part, next)) LoadStrays(part, next, range.last);
        const int64_t inWindow = window_.first + static_cast<int64_t>(window_.cells.size()) - next;
        cells = {window_.cells.data() + (next - window_.first),
                 static_cast<size_t>(std::min(count, inWindow))};
      }
      next += static_cast<int64_t>(cells.size());
      if (visit(first, cells) == CellWalk::stop) return false;
    }
  };
  if (!visitStrays(mainFirst)) return;
  if (mainFirst <= cellCount_ && Cell(mainFirst).record == record) {
    for (int64_t k = mainFirst; k <= cellCount_; k = PassStrays(k)) {
      const std::span<const ScannedCell> cells = CellsFrom(k);
      const CellWalk walk = visit(k, cells);
      if (walk == CellWalk::stop) return;
      if (walk == CellWalk::endRun) break;
      k += static_cast<int64_t>(cells.size());
    }
  }
  visitStrays(std::numeric_limits<int64_t>::max());
}
