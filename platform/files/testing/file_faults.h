// The seams the tests install in the files layer (platform/files/seams.h): the writers fail on
// demand, as a full disk or a broken device would, so that every writer's failure path runs
// wherever the tests run; another program's write comes between two steps of this one; a shared
// folder's ways are played; reads are counted. The first call installs them for the process;
// until then the files layer runs as the programs run it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/seams.h"

namespace files::testing {

using files::Step;
using files::TakeOverStep;

// The next `step` of any writer fails with `errnum`; it then fires no more (a later step of
// the same kind succeeds unless armed again). Arming the same step again replaces it.
void ArmFailure(Step step, int errnum, int64_t afterBytes = 0);
// The next `times` steps `step` of any writer fail with `errnum`, and every one until
// ResetFailures where `times` is below 0: a folder that answers an error for a moment, or for
// good. Arming the same step again replaces it.
void ArmFailures(Step step, int errnum, int times);
// Disarms every step, takes away the pause, the hooks and the ways of a shared folder below,
// and sets the count of failures back to 0.
void ResetFailures();
// How many armed failures have fired since the last reset.
int FailuresFired();
// From now until ResetFailures, every append of a record file (RecordFile::AppendWhole,
// RecordFile::AppendAtEnd) sleeps `microseconds` between its look at the file's length, and so
// the caller's count of its records, and its write: programs appending to one file at once then
// overlap there every time. 0 takes the pause away.
void PauseBeforeAppendWrites(int microseconds);
// The next write of a record file at its end (RecordFile::WriteAt, AppendWhole, AppendAtEnd)
// first runs `hook`, as another program writing between this one's look at the file and its
// write would; the hook is taken away as it runs, so that the writes it makes do not run it.
void BeforeNextEndWrite(std::function<void()> hook);
// The next append at a file's end (RecordFile::AppendWhole, AppendAtEnd) writes its bytes in
// pieces, one write each, piece k ending at byte `ends[k]` of them (ascending, the last at most
// their count), and runs `between(k)` as piece k is written: a mount that splits a write lets
// another desk's write land between its pieces, or right after it. The writes the hook makes go
// whole; the split is taken away once its last piece is written, or at the flush.
void SplitNextAppend(std::vector<int64_t> ends, std::function<void(size_t piece)> between);
// From now until ResetFailures, every append at a file's end is written in pieces that end where
// the file's offset, from the length its opening for appending saw, reaches a multiple of `page`
// bytes, pausing `pauseUs` microseconds between them, as a mount that writes a page at a time.
void SplitAppendsAtPages(int64_t page, int pauseUs);
// From now until ResetFailures, every lock on a file (AppendLock's byte-range lock on the
// shared file, a lock file's own lock) is had and holds off no one, as on a folder whose every
// client keeps its locks to itself (NFS mounted with nolock, some FUSE file systems).
void LocksExcludeNothing();
// From now until ResetFailures, every opening of a record file keeps the length the file had
// when it was opened, or when it last asked the file's server (RecordFile::FreshLength), as the
// file's length, grown by what it wrote at the end; and it writes at the end there unless it
// was opened for appending, as a client of a folder several machines share that keeps its own
// view of a file's length until it opens the file anew, and honours appending only where the
// file was opened for it.
void KeepsLengthsSeen();
// From now until ResetFailures, or until this process next writes to a record file, every look
// at the length of the file at `path` through any opening (RecordFile::Length, FreshLength)
// answers `length` where the file is longer, as a client of a shared folder answers a length
// from its cache for a while after another client wrote, even when told to ask the server;
// reads still give the file's bytes.
void AnswerLengthFromBefore(const std::string& path, int64_t length);
// From now until ResetFailures, every step of taking over a lock left behind (AppendLock::Take)
// is followed by `hook` with the step: a test pauses there, as a shared folder's round trip
// would, or kills the desk. An empty hook takes it away.
void AfterTakeOverStep(std::function<void(TakeOverStep)> hook);
// From now until ResetFailures, the folder's server does not honour exclusive create: a lock
// file (and its guard) is made by a look at its name and a create that takes a file there since,
// so that desks that look at the same moment both make it, the last one's text standing in it.
void ExclusiveCreateNotHonoured();
// From now until ResetFailures, the lock files this process makes name `machine` as theirs,
// and it takes those naming any other for another machine's: desks forked by a test act as
// desks of several machines sharing a folder. An empty name goes back to the host's.
void ActAsMachine(std::string machine);
// From now until ResetFailures, RecordFile::AppendAtEnd runs `hook` with where its bytes landed
// (the offset of the first, and how many) once they are written and flushed, or the write failed
// with some of them written, before it reads them back or cuts them back: a test writes other
// bytes there or after them, as another program writing at the same moment would. An empty hook
// takes it away.
void BeforeAppendReadBack(std::function<void(int64_t at, int64_t bytes)> hook);
// From now until ResetFailures, RecordFile::SettledLength runs `hook` between its looks at the
// file's length, as another program's write would go on there. An empty hook takes it away.
void BetweenLengthLooks(std::function<void()> hook);
// From now until ResetFailures, RecordFile::SettledLength looks again at once, without its
// pause: for a fuzz target that reads many files ending in part of a record.
void LookWithoutPausing();
// The next time RecordFile::SettledLength finds a part of a record at the end that stays, it
// runs `hook` before it returns, as another program padding that part and writing after it at
// that moment would; the hook is taken away as it runs.
void OnceAPartStays(std::function<void()> hook);
// How many whole-file reads (ReadWholeFile, ReadTextLines) ran since the process began.
int64_t WholeFileReads();
// How many bytes the reads of record files (RecordFile's reads, its reads ahead and the reads
// back of its appends) asked for since the process began.
int64_t RecordBytesRead();

// Arms a failure for the life of a scope and resets every failure when it ends:
//   files::testing::FailureScope full(files::testing::Step::Write, ENOSPC, 100);
class FailureScope {
 public:
  FailureScope(Step step, int errnum, int64_t afterBytes = 0) { ArmFailure(step, errnum, afterBytes); }
  ~FailureScope() { ResetFailures(); }
  FailureScope(const FailureScope&) = delete;
  FailureScope& operator=(const FailureScope&) = delete;
};


}  // namespace files::testing

