// The writer of a value file (.zbd): whole cells appended, and the capture's new record,
// numbered one past the record count, written while every other desk is held off and told by
// the number it is read under.
// How a capture writes, and how long it holds the lock: docs/value-file.md.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/lock_file.h"
#include "platform/files/record_file.h"

// Appends whole cells (a multiple of 54 bytes) to a value file at cell (length \ 54) + 1 in
// one write and makes them durable, creating the file when missing. On failure the file is
// cut back to its old length, so no part of the new cells stays. Returns 0 or the errno.
int AppendValueCells(std::string_view path, std::string_view cells);

// Beside errno values, AppendNewRecord fails with this where the lock stopped being this desk's
// before a write (another desk took it for one left behind): nothing more is written.
constexpr int kLockLost = 1101;

// What became of a record appended by AppendNewRecord.
struct RecordAppend {
  int error = 0;           // 0, EWOULDBLOCK when another program kept the file locked, or the errno
  int64_t record = 0;      // the number the record was given last, and is read under when written
  bool partLeft = false;   // the write failed and may have left part of the record: the file
                           // may now end in it
  bool wholeLeft = false;  // the write failed once the whole record was in the file (its flush
                           // did), which was not cut back: it may be there, read under `record`
  bool lockRefused = false;   // `error` is a lock's: nothing was written
  bool unlocked = false;      // the folder takes neither a lock file nor locks: appended unlocked
  bool rangeLockAlone = false;  // the folder takes no lock file: appended under the byte-range
                                // lock alone, which some mounts keep to each machine
  bool numbersTaken = false;  // every try was given a number another desk gave its record at the
                              // same moment, and read under none: as if nothing was written
  int64_t copyLeft = 0;       // a copy of the record that was to be written again could not be
                              // made unreadable (the share refused its reads or its writes): the
                              // record of this number may read its values
  std::optional<files::LockHolder> holder;  // who held the lock file waited for in vain
  std::optional<files::LockHolder> leftBy;  // the other desk that left the lock file taken
                                            // over; none where it was this desk's own
  std::string leftLockFile;  // with files::kLockLeftBehind: the lock left behind this desk
                             // cannot remove, to be deleted by hand
};
// Appends a new record to a value file: `cellsOf(record)` gives its cells for the number
// (record count + 1). A file that cannot be written gives its errno before any lock is asked
// for, and nothing is written. The file is counted once before the lock (the first count of a
// run reads it whole); from the count under the lock to the write every other program that
// appends this way is held off by the value file's lock file, whatever the folder's byte-range
// locks do, and older ones by a byte-range lock on the value file; both are waited for up to
// `waitMs` in all, running `whileWaiting`, and then nothing is written (platform/files/lock_file.h
// says what the lock guarantees). A lock left behind is taken over (`staleMs`), and one this desk
// cannot remove refuses the capture (`leftLockFile`). A folder that takes no lock file keeps the
// byte-range lock alone, and where that too is refused the record is appended without a lock
// (`unlocked`). Every write under the lock is made only while the lock is still this desk's
// (kLockLost otherwise), which also renews its age where the hold has lasted; a copy this desk
// already wrote is made unreadable whatever the lock says before kLockLost is given.
// Once the lock is held the value file is opened anew, so that a client of a folder several
// machines share goes by the file as its server has it, never by a length it kept from before:
// every length is read on past what the client answers until no byte comes
// (RecordFile::FreshLength). The padding, the count, the write and the read-back go through that
// opening, which is flushed and closed before the lock is let go.
// A part of a cell at the end that stays while it is looked at a few times (running
// `whileWaiting` between looks), what a write that stopped left, is first padded to a whole cell
// from the part and the cell before it alone, so that every desk that finds it pads it alike,
// before or after another's record. The padding is appended, never written over bytes another
// desk wrote since the looks; one that lands elsewhere is made inert. The record then goes where the
// file ends at the moment of the write, never at a length read before: programs that take no
// lock may append at any time. A failed write is cut back while nothing follows it, where the
// others are held off, and never without a lock. Where another desk wrote between the count and
// the write, the record is read back under its number: when cells of that number came between,
// when the record does not read as written, or when where it landed is not known (its bytes
// stand twice, another desk having written the same cells at the same moment, or in pieces, a
// mount having split the write), every part of its copy this desk finds is made unreadable
// (database/value_file/value_patches.h), its reads and writes tried again where the share refuses
// them for a moment (`copyLeft` where they keep failing), and it is written again under a fresh
// number, a few times at most (`numbersTaken`).
//
// How long the lock is held at the most, on a folder where it holds (no other desk writes while
// it is held): opening the file; looking at a part of a cell at the end five times 10 ms apart,
// then padding it (one append and flush); the count, which follows the order the count before the
// lock found over the cells appended since (those of the captures done while this desk waited)
// and compares a few dozen cells, whatever the file's length; one write of the record and its
// flush; and reading the record's bytes back twice. A program that takes no lock and writes
// between the count and the write adds at most four tries, each as long as the first, with
// its copy made unreadable and flushed and a pause of up to 10 ms times the try before it.
RecordAppend AppendNewRecord(std::string_view path, int waitMs, int staleMs,
                             const std::function<std::string(int64_t record)>& cellsOf,
                             const std::function<void()>& whileWaiting = {});
