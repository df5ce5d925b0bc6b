#include "database/value_file/value_append.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "database/database_files.h"
#include "database/records.h"
#include "database/value_file/value_cell_bytes.h"
#include "database/value_file/value_gather.h"
#include "database/value_file/value_order.h"
#include "database/value_file/value_patches.h"

int AppendValueCells(std::string_view path, std::string_view cells) {
  files::RecordFile file;
  if (const int error = file.Open(path, kZbdEntryLength); error != 0) return error;
  return file.AppendWhole(cells);
}

namespace {

// How many times a record is written, each time under a fresh number, while other desks give
// their records its number at the same moment.
constexpr int kRecordTries = 5;

constexpr size_t kCharacter = offsetof(ZbdEntry, character);

// How many times a read or a write of a copy's edits is made, where a share answers an error for
// a moment (a soft mount timing out, a reconnect), and the pause before each try again.
constexpr int kEditTries = 4;
constexpr int kEditPauseMs = 50;

// Waits `ms` milliseconds, running `whileWaiting` all along.
void Pause(int64_t ms, const std::function<void()>& whileWaiting) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    if (whileWaiting) whileWaiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < until);
}

// Runs `step` (0 or an errno) until it succeeds, kEditTries times at the most.
int TryAgainOnError(const std::function<int()>& step, const std::function<void()>& whileWaiting) {
  int error = step();
  for (int tries = 1; error != 0 && tries < kEditTries; ++tries) {
    Pause(kEditPauseMs, whileWaiting);
    error = step();
  }
  return error;
}

// Writes `edits` in place and makes them durable, each write and the flush tried again where
// they fail. Returns 0 or the errno of the last try.
int WriteEdits(files::RecordFile& file, const std::vector<CopyEdit>& edits,
               const std::function<void()>& whileWaiting) {
  if (edits.empty()) return 0;
  for (const CopyEdit& edit : edits)
    if (const int error =
            TryAgainOnError([&] { return file.WriteAt(edit.at, edit.bytes); }, whileWaiting);
        error != 0)
      return error;
  return TryAgainOnError([&] { return file.Flush(); }, whileWaiting);
}

// How many times a part of a cell at the end is padded at the most, where the padding lands
// elsewhere each time (desks padding the same part at once, or writing after it meanwhile).
constexpr int kPaddings = 3;

// A part of a cell at the end that stays while it is looked at, what a write that stopped left,
// padded to a whole cell at its own place and made durable, while `stillHeld` says the lock is
// still this desk's. The padding is appended where the file ends, never written at the place a
// look found: a length seen, however settled, may be a client's view from before, and the bytes
// another desk wrote there since, which it may have been told, are never written over. A padding
// that lands elsewhere (another desk padded the part or wrote after it meanwhile) is made inert,
// and the part the file then ends in is padded in turn. Returns 0 or the errno (kLockLost).
int PadPartOfACell(files::RecordFile& file, const std::function<void()>& whileWaiting,
                   const std::function<bool()>& stillHeld) {
  for (int paddings = 0; paddings < kPaddings; ++paddings) {
    // The first look goes by the length the server has now; the looks after it each ask again.
    file.FreshLength();
    bool partStays = false;
    const int64_t length =
        file.SettledLength(kLeftPartLooks, kLeftPartLookIntervalMs, whileWaiting, partStays);
    if (!partStays) return 0;
    const int64_t position = length / kZbdEntryLength + 1;
    std::string part, before;
    file.Get(position, part);
    part.resize(static_cast<size_t>(length % kZbdEntryLength));
    if (position > 1) file.Get(position - 1, before);
    const std::string cell = PaddedCell(part, before, position);
    if (!stillHeld()) return kLockLost;
    const std::string_view rest = std::string_view(cell).substr(part.size());
    files::RecordFile::EndAppend landing;
    if (const int error = file.AppendAtEnd(rest, landing); error != 0) return error;
    if (landing.copies != 1 || landing.at == length) return 0;
    if (const int error =
            WriteEdits(file, EditsMakingPaddingInert(landing.at, rest), whileWaiting);
        error != 0)
      return error;
  }
  return 0;
}

using RecordValues = std::vector<std::pair<std::string, std::string>>;

// The names of a record's own cells, by place from 1, for ValueGather: every name is wanted
// until its first whole value.
struct NamesOfCells {
  using Key = std::string_view;
  static constexpr bool kByRuns = false;
  std::vector<std::string_view> names;
  RecordValues values;
  std::string partial;
  std::string_view Of(const ScannedCell&, int64_t place) const {
    return names[static_cast<size_t>(place - 1)];
  }
  bool Wants(std::string_view name) const {
    return std::none_of(values.begin(), values.end(),
                        [name](const auto& value) { return value.first == name; });
  }
  std::string& Partial() { return partial; }
  void Complete(std::string_view name, int64_t, int64_t) {
    values.emplace_back(std::string(name), std::move(partial));
  }
  bool Done() const { return false; }
};

// What a record of these cells alone reads as, gathered as every reader gathers a record
// (ValueGather): the first whole value of each field, in the order they complete.
RecordValues ValuesOfCells(std::string_view cells, int64_t record) {
  const size_t count = cells.size() / static_cast<size_t>(kZbdEntryLength);
  std::vector<ScannedCell> scanned(count);
  NamesOfCells names;
  for (size_t k = 0; k < count; ++k) {
    const char* cell = cells.data() + k * static_cast<size_t>(kZbdEntryLength);
    scanned[k].record = record;
    scanned[k].character = static_cast<uint8_t>(cell[kCharacter]);
    scanned[k].last = valuecell::IsLastCharacter(cell) ? 1 : 0;
    names.names.push_back(valuecell::StoredName(cell));
  }
  ValueGather<NamesOfCells> gather(record, false, names);
  gather.Take(1, scanned);
  return std::move(names.values);
}

// Whether a cell from byte `from` to byte `to` of the file carries `record`, as the file's bytes
// are now, whatever length a client answers; so taken where they cannot be read.
bool CellsCarry(const files::RecordFile& file, int64_t from, int64_t to, int64_t record) {
  const int64_t first = from / kZbdEntryLength;
  const int64_t last = (to + kZbdEntryLength - 1) / kZbdEntryLength;
  std::string cells;
  if (file.ReadFresh(first * kZbdEntryLength, (last - first) * kZbdEntryLength, cells) != 0)
    return true;
  for (size_t at = 0; at + kZbdEntryLength <= cells.size(); at += kZbdEntryLength)
    if (DecodeValueCell(std::string_view(cells).substr(at, kZbdEntryLength)).recordNumber == record)
      return true;
  return false;
}

// Whether a record appended where `landing` says is read under its number as it was written:
// never where it was not found once, in one piece. On a cell where the file ended when it was
// counted, and read back as written, nothing came between. Otherwise another desk wrote after the
// count: every reader reads the first of two records of one number, cells of another desk's may
// run through it, and cells off the cells read as none.
bool ReadUnderItsNumber(const files::RecordFile& file, std::string_view path, int64_t countedAt,
                        const files::RecordFile::EndAppend& landing, int64_t record,
                        std::string_view cells) {
  // Found more than once, the copy that reads may be another desk's alike; found nowhere in one
  // piece, it landed in pieces, and how it reads hangs on other desks' bytes between them, which
  // their desks may yet make unreadable.
  if (landing.copies != 1) return false;
  // Off the cells it reads as no record: a record read as written there is another desk's.
  if (landing.at % kZbdEntryLength != 0) return false;
  if (landing.at == countedAt && landing.at % kZbdEntryLength == 0 && landing.readBack) return true;
  if (landing.at > countedAt && CellsCarry(file, countedAt, landing.at, record)) return false;
  return ReadRecordValues(path, record) == ValuesOfCells(cells, record);
}

// How far from the count a copy's parts are looked for: past what other desks append at the
// same moment.
constexpr int64_t kCopyReach = int64_t{4} << 20;

// The copy of a record that is to be written again made unreadable in place and durable: every
// part of it this desk finds after the count (value_patches.h), so that no reader gathers a value
// from it for the record of its number (another desk's, whose fields it may fill where that desk
// left them empty) nor for any other. The copy is this desk's own bytes, so it is made unreadable
// whatever the lock says: a desk that took the lock for one left behind may have written its
// record under the same number. A read or a write a share refuses for a moment is made again;
// where the bytes after the count still cannot be read, a copy found once where it landed, on
// the cells, is made unreadable from its own bytes. Returns 0 or the errno; `left` says that the
// copy could not be made unreadable, so that the record of its number may read its values.
int MakeCopyUnreadable(files::RecordFile& file, int64_t countedAt,
                       const files::RecordFile::EndAppend& landing, std::string_view cells,
                       int64_t record, const std::function<void()>& whileWaiting, bool& left) {
  CopyLanding where;
  where.countedAt = countedAt;
  where.at = landing.copies == 1 ? landing.at : -1;
  where.twice = landing.copies > 1;
  where.marked = true;
  // From the cell before the count, so that a part of a cell there is seen with the cell it
  // follows.
  const int64_t aroundAt = std::max<int64_t>(countedAt / kZbdEntryLength - 1, 0) * kZbdEntryLength;
  std::string around;
  int error = TryAgainOnError(
      [&] {
        return file.ReadFresh(aroundAt, kCopyReach + 2 * static_cast<int64_t>(cells.size()),
                              around);
      },
      whileWaiting);
  std::vector<CopyEdit> edits;
  if (error == 0) {
    edits = EditsMakingCopyUnreadable(around, aroundAt, cells, record, where);
  } else if (landing.readBack && landing.at % kZbdEntryLength == 0) {
    edits = EditsMakingCopyUnreadable(cells, landing.at, cells, record, where);
  } else {
    left = true;
    return error;
  }
  error = WriteEdits(file, edits, whileWaiting);
  left = error != 0;
  return error;
}

// A pause of a random few milliseconds, longer at every try, so that desks that gave their
// records one number try again at different moments.
void PauseBeforeTryingAgain(int tries, const std::function<void()>& whileWaiting) {
  static std::minstd_rand random(std::random_device{}());
  Pause(random() % static_cast<unsigned>(10 * tries + 1), whileWaiting);
}

// The record appended once the lock is held (or without one), through an opening of the value
// file made then: FreshLength reads on past the length a client of a folder several machines
// share answers, before the count and after the write, so that the padding, the count, the write
// and the read-back go by the file as its bytes are, never by a length this desk saw before the
// lock nor one its client kept. The opening is closed, all it wrote flushed, before the
// lock is let go.
void AppendAtTheEnd(std::string_view path, RecordAppend& append,
                    const std::function<std::string(int64_t record)>& cellsOf,
                    const std::function<void()>& whileWaiting, files::AppendLock& lock) {
  // Every write is made while the lock is still this desk's, as a desk that took it for left
  // behind may have removed it; the lock renews its age where the hold has lasted.
  const std::function<bool()> stillHeld = [&] { return lock.Confirm(); };
  files::RecordFile file;
  if ((append.error = file.Open(path, kZbdEntryLength)) != 0) return;
  for (int tries = 1;; ++tries) {
    if ((append.error = PadPartOfACell(file, whileWaiting, stillHeld)) != 0) return;
    const int64_t countedAt = file.FreshLength();
    append.record = CountAppendedValueFileRecords(file, path, countedAt / kZbdEntryLength) + 1;
    // Each try's copy carries a mark of its own, by which its bytes are told for this desk's.
    std::string cells = cellsOf(append.record);
    MarkCopy(cells, NewCopyMark());
    if (!stillHeld()) {
      append.error = kLockLost;
      return;
    }
    files::RecordFile::EndAppend landing;
    append.error = file.AppendAtEnd(cells, landing, !append.unlocked);
    if (append.error != 0) {
      append.wholeLeft = landing.partLeft && landing.whole &&
                         ReadUnderItsNumber(file, path, countedAt, landing, append.record, cells);
      append.partLeft = landing.partLeft && !landing.whole;
      return;
    }
    if (ReadUnderItsNumber(file, path, countedAt, landing, append.record, cells)) {
      // The order kept for the readers goes on over this desk's own record, so that its next
      // read follows on from there rather than checking the whole file.
      CountAppendedValueFileRecords(file, path, file.FreshLength() / kZbdEntryLength);
      return;
    }
    bool left = false;
    append.error =
        MakeCopyUnreadable(file, countedAt, landing, cells, append.record, whileWaiting, left);
    if (left) append.copyLeft = append.record;
    if (append.error != 0) return;
    if (!stillHeld()) {
      append.error = kLockLost;
      return;
    }
    if (tries == kRecordTries) break;
    PauseBeforeTryingAgain(tries, whileWaiting);
  }
  append.numbersTaken = true;
}

}  // namespace

RecordAppend AppendNewRecord(std::string_view path, int waitMs, int staleMs,
                             const std::function<std::string(int64_t record)>& cellsOf,
                             const std::function<void()>& whileWaiting) {
  RecordAppend append;
  files::RecordFile file;
  if ((append.error = file.Open(path, kZbdEntryLength)) != 0) return append;
  // A file that cannot be written says so before any lock is asked for.
  if ((append.error = file.ReadyToWrite()) != 0) return append;
  // The first count of a run reads the whole file: done before the lock, so that the count under
  // it follows on over the cells appended since.
  CountValueFileRecords(path);
  files::AppendLock lock;
  const int lockError = lock.Take(path, waitMs, staleMs, whileWaiting);
  if (lock.TookOver() && !lock.TookOverItsOwn()) append.leftBy = lock.LeftBy();
  if (lockError != 0) {
    if (lockError == EWOULDBLOCK) append.holder = lock.Holder();
    if (lockError == files::kLockLeftBehind) append.leftLockFile = lock.LeftLockPath();
    append.error = lockError;
    append.lockRefused = true;
    return append;
  }
  append.unlocked = lock.Holding() == files::AppendLock::Holds::nothing;
  append.rangeLockAlone = lock.Holding() == files::AppendLock::Holds::range;
  AppendAtTheEnd(path, append, cellsOf, whileWaiting, lock);
  return append;
}
