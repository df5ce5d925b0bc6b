// What stands between the files layer and the system where the tests need a say: the steps a
// full disk, a broken device or a folder several machines share would fail or put something
// between, and the reads to be counted. The programs install nothing and run the defaults,
// which let every step go ahead; the tests install their own (platform/files/testing/) and
// so make every writer's failure path run wherever they run, as root too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace files {

// The steps of the writers (and of the reads a writer goes by) that can fail.
enum class Step {
  Create,     // opening a file to write it (a new file, a temporary one, a record file)
  Write,      // a write
  Flush,      // the flush to the disk of a written file
  Rename,     // the rename of a temporary file over its target
  Truncate,   // cutting a record file or undoing an append
  Delete,     // deleting a file
  Lock,       // a try at the byte-range lock of AppendLock::Take, as the file system would
              // refuse it
  LockFile,   // a try at making a lock file (AppendLock::Take), as the folder would refuse it
  LockRead,   // reading a lock file (one found, or the desk's own as it checks it is still its
              // own), as another user's that this one may not read refuses, or as a share that
              // answers an error for a moment fails
  LockRemoval,  // removing a lock file (one left behind, or the desk's own as it lets go), as a
                // folder with the sticky bit or one this user may not write refuses it, or as a
                // share that answers an error for a moment fails
  Read,         // a read of a record file as its server has it (RecordFile::ReadFresh), as a
                // share that timed out or reconnects refuses it
};
inline constexpr size_t kStepCount = static_cast<size_t>(Step::Read) + 1;

// The steps of taking over a lock left behind, between which a shared folder's round trips fall
// and a desk may be killed.
enum class TakeOverStep {
  FoundLeft,       // a lock is found left behind, before anything is done to it
  GuardMade,       // the guard is made (to take over, or to read the folder's clock)
  CheckedAgain,    // under the guard, the lock is found left behind again
  NativeLockHeld,  // the lock file's own lock is had (or the folder keeps none)
  Removed,         // the lock file is removed; the guard is still there
};

class FileSeams {
 public:
  virtual ~FileSeams() = default;

  // 0 when `step` may go ahead; otherwise the errno it fails with.
  virtual int Failure(Step) { return 0; }
  // Asked before each write of `bytes` bytes: 0 to write them, or the errno the write fails
  // with. It may lower `bytes`, so that the write after fails.
  virtual int WriteFailure(size_t& /*bytes*/) { return 0; }
  // How many bytes a write wrote.
  virtual void Wrote(size_t /*bytes*/) {}

  // Between a writer's look at where a file ends and its write there (`append`: an append's),
  // where another program's write may come.
  virtual void BeforeEndWrite(bool /*append*/) {}
  // Once an append at the end is written and flushed, or failed with some of it written, and
  // found where it landed, before it is read back (or cut back) there.
  virtual void BeforeAppendReadBack(int64_t /*at*/, int64_t /*bytes*/) {}
  // The pause before each look of RecordFile::SettledLength at a file's length after the
  // first: the defaults wait `ms` milliseconds.
  virtual void PauseBeforeLengthLook(int ms);
  // Between the looks of RecordFile::SettledLength at a file's length.
  virtual void BetweenLengthLooks() {}
  // Once RecordFile::SettledLength has found a part of a record at the end that stays, before it
  // returns: another program may pad it or write after it at that moment.
  virtual void PartOfARecordStays() {}
  // After each step of taking over a lock left behind.
  virtual void AfterTakeOverStep(TakeOverStep) {}
  // Whether a lock on a file (the byte-range lock, a lock file's own), once had, holds off no
  // one (a folder whose every client keeps its locks to itself).
  virtual bool LocksExcludeNothing() { return false; }
  // Whether the folder's server honours exclusive create (O_EXCL): where it does not, a lock
  // file is made by a look at its name and a create that takes a file that is there, as such a
  // client does, so that two desks may both make it.
  virtual bool ExclusiveCreates() { return true; }
  // The machine a lock file names as this desk's; empty for the system's host name.
  virtual std::string MachineName() { return {}; }

  // A client of a folder several machines share keeps a view of its own of a file's length.
  // Told of every opening of a record file (its descriptor; `appending`: opened for appending)
  // with the file's length then, and of its closing.
  virtual void Opened(int /*fd*/, int64_t /*length*/, bool /*appending*/) {}
  virtual void Closing(int /*fd*/) {}
  // The length an opening gives for its file, of which the file system said `length`;
  // `asked`: asked of the file's server (RecordFile::FreshLength), which renews the view.
  virtual int64_t LengthSeen(int /*fd*/, int64_t length, bool /*asked*/) { return length; }
  // Where a write of `bytes` at the descriptor's offset goes: -1 where the system puts it (the
  // file's end for a descriptor open for appending), or else the offset a client writes at.
  virtual int64_t EndWriteAt(int /*fd*/, size_t /*bytes*/) { return -1; }

  // Counts: bytes asked of a record file's reads; a whole-file read.
  virtual void RecordBytesAsked(int64_t /*bytes*/) {}
  virtual void WholeFileRead() {}
};

// Installs the seams every file operation goes through from now on; nullptr goes back to the
// defaults. The seams must outlive their use (a test's install them for the process).
void InstallFileSeams(FileSeams* seams);

}  // namespace files
