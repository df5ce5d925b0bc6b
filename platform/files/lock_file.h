// The lock of a file that desks on several machines append to (a database's value file), taken
// while a desk counts its records and writes one. This unit is the only code that knows the
// lock's files: the lock file `<file>.lock` beside the file and its guard `<file>.lock.rmlock`.
//
// What holds:
// - One holder at a time among the desks of this program, on a local folder and on a folder
//   several machines mount (NFS v3 or later, SMB), whatever their clients cache. The lock is a
//   lock file made by exclusive create, which the folder's server grants to one desk; the
//   holder keeps it open with a lock of its own on it for the whole hold. A desk that finds a
//   lock file waits; only a lock left behind is ever removed by another desk (below).
// - A hold is short. The writer counts the whole file before it asks for the lock; under it it
//   follows only the cells appended since, then writes once, flushes and reads back, a few
//   tries at most: milliseconds on a local disk, some round trips of the share on a network.
//   Before each write it asks Confirm(), which says whether the lock file is still its own and
//   refreshes it (its time set to the folder's now) once the hold has lasted a third of the
//   stale age, so a hold of any length shows the others a change at least that often.
// - The stale age (kLockStaleMs, 10 s) is safely above that: a lock file left unchanged for it
//   is no hold under way, as a holder at work would have refreshed it twice over, and a share's
//   attribute cache (3 s on NFS) hides a refresh for less than the two thirds left.
// - What a desk proves before it removes a lock file: that it was left behind, that is, it
//   names a process of this machine that no longer runs or whose number now belongs to a
//   process started after it; or this very process, which no AppendLock of the process holds
//   now; or, naming another machine or none, it has stayed unchanged for the stale age by the
//   folder's clock, or where its time is ahead of that clock since this desk first found it
//   unchanged (remembered across Takes of the process). A desk of this machine that still runs
//   is never taken over by age. The desk then makes the guard by exclusive create, so that one
//   desk at a time removes; finds under it, by the guard's own time as the folder's clock, that
//   the same lock file is still left behind; takes the lock file's own lock, which a live holder
//   keeps, so that a folder that keeps locks never lets a live hold be removed; and removes it
//   where it is, never moving it or putting one back. It then makes its own lock file as any
//   desk does: of the desks that find one lock left behind, one takes it. A guard left by a desk
//   killed while it took over is itself left behind by the same rules (its age counted from when
//   this desk first found it unchanged: the guard that would tell the folder's clock is the one
//   in the way); nothing else is ever made in the folder.
// - A lock file that is there is held, whatever can be read of it: one this desk may not read,
//   a link to nowhere or anything else at its name is held by an unnamed desk ("otro puesto")
//   and ages like any other. A lock file is made readable by all who can read the folder,
//   whatever the umask. One left behind that this desk cannot remove (a folder with the sticky
//   bit, one this user may not write) is told as such, naming the file to delete.
//
// Each style of lock is an object of its own, with its own take, check (Confirm) and release,
// told in full at the top of its division in lock_file.cpp; Take holds the lock file where the
// folder takes one and the byte-range lock where it keeps locks, and no lock where it does
// neither:
// - Lock file: holds the desks of this version off wherever the folder's exclusive create is
//   atomic (local disks, NFS v3 and later, SMB; not smbnetfs, as measured). Not against desks
//   of the previous version (the byte-range lock holds those off), nor, on a folder that keeps
//   no locks, for a holder stopped for over 6 s between a Confirm and its write.
// - Byte-range lock: holds every desk off, of this version or an older one, on a local disk and
//   where the folder's server keeps locks; alone where the folder takes no lock file (one this
//   user may only read, a read-only disk). Not on NFS without its lock service, on SMB without
//   byte-range locks, nor on mounts whose locks stay on each client (sshfs, smbnetfs and bindfs,
//   as measured); the writer says once a run that it captures under it alone.
// - Without a lock, where the folder takes no lock file and keeps no locks: Take succeeds
//   holding nothing. The writer then appends where the file ends at the moment of the write,
//   never at a length read before; reads its record back under its number and writes it again
//   under another where another desk's came first; and says once a run that it captures
//   without a lock.
// How the capture uses it, and the folders several machines share as measured:
// docs/value-file.md.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// Who holds a lock, as its lock file names it: printable text of bounded length only (no
// control characters, at most 64 characters), so that a message can show it as it is.
struct LockHolder {
  std::string machine;  // empty where the file names none or cannot be read ("otro puesto")
  int64_t process = 0;
  int64_t since = 0;    // seconds since 1970 by the holder's clock; 0 where unknown
  bool operator==(const LockHolder&) const = default;
};

// How long a lock left unchanged stays before another desk may take it for one left behind,
// by the folder's clock or, for a lock file whose time is ahead of it, since this desk first
// found it unchanged. Safely above the longest hold (see above): a holder refreshes its lock
// well before it.
inline constexpr int kLockStaleMs = 10000;

// Beside errno values, AppendLock::Take returns:
constexpr int kLockLeftBehind = 1004;  // a lock left behind that this desk cannot remove (a
                                       // folder with the sticky bit, one this user may not
                                       // write): LeftLockPath() names the file to delete

// The lock of a file that programs on several machines append to: a lock file beside it, and a
// byte-range lock on the file itself that older desks of the program take.
class AppendLock {
 public:
  AppendLock();
  ~AppendLock();
  AppendLock(const AppendLock&) = delete;
  AppendLock& operator=(const AppendLock&) = delete;

  // How the lock holds once Take has succeeded.
  enum class Holds {
    lockFileAndRange,  // both: every desk of this program and the older ones are held off
    lockFile,          // the folder keeps no byte-range locks: desks of this program held off
    range,             // the folder takes no new file: the byte-range lock alone
    nothing,           // neither: the caller appends without a lock
  };

  // Takes the lock of the file at `path` (made when missing, as its first write would). While
  // another desk holds it, tries again every few milliseconds for up to `waitMs` in all,
  // running `whileWaiting` between tries (the caller shows a busy cursor and keeps its windows
  // painting). A lock left behind is taken over (LeftBy() says whose). Returns 0 (Holding()
  // says how), EWOULDBLOCK when another still holds it then (Holder() names it), kLockLeftBehind,
  // or the errno.
  int Take(std::string_view path, int waitMs, int staleMs = kLockStaleMs,
           const std::function<void()>& whileWaiting = {});
  Holds Holding() const { return holds_; }
  // Whether the lock is still this desk's (its lock file is the one it made, where it holds
  // one): asked before every write under it. Where the hold has lasted a third of the stale
  // age since the lock file was made or last refreshed, refreshes it, so that no desk takes it
  // for left behind. False where Take has not succeeded.
  bool Confirm();
  // Lets the lock go: removes the lock file while it is still this desk's, trying the look at it
  // and its removal again a few times where the folder answers an error that may pass. Returns 0
  // or the errno of a look or removal that still failed (the lock file stays, and the next Take
  // of this process takes it over at once).
  int Release();

  const LockHolder& Holder() const { return found_.holder; }  // after EWOULDBLOCK
  bool TookOver() const { return found_.tookOver; }           // a lock left behind was removed
  const LockHolder& LeftBy() const { return found_.leftBy; }  // whose it was
  // The lock removed was this very process's own, left where a removal as it let go failed: no
  // other desk's, and nothing to tell a user of.
  bool TookOverItsOwn() const { return found_.tookOverOwn; }
  const std::string& LeftLockPath() const { return found_.leftLockPath; }  // after kLockLeftBehind

 private:
  // The styles of lock (lock_file.cpp, a division each): what every one does once taken, then
  // the lock file, the byte-range lock and no lock.
  class Style;
  class LockFile;
  class ByteRange;
  class NoLock;

  // What the last Take found of other desks.
  struct Findings {
    LockHolder holder;  // the holder of the lock waited for
    bool tookOver = false, tookOverOwn = false;
    LockHolder leftBy;
    std::string leftLockPath;
  };

  std::vector<std::unique_ptr<Style>> held_;  // the styles taken, in the order they let go
  Holds holds_ = Holds::nothing;
  Findings found_;
};

}  // namespace files
