#include "platform/files/lock_file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/file_io.h"
#include "platform/files/text_files.h"
#include "platform/text/text.h"

namespace files {

namespace {

using Clock = std::chrono::steady_clock;

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}

// What the styles' Takes answer beside errno values and kLockLeftBehind.
constexpr int kNoLockFiles = -1001;       // the folder takes no new file
constexpr int kLocksUnsupported = -1002;  // the folder keeps no byte-range locks

// Waits a few milliseconds before a style's next try, running `whileWaiting`, where
// `deadlineMs` has not come; false where it has.
bool WaitForNextTry(int64_t deadlineMs, const std::function<void()>& whileWaiting) {
  if (SteadyMs() >= deadlineMs) return false;
  if (whileWaiting) whileWaiting();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return true;
}

}  // namespace

// A style of lock once taken: its check before every write under it, and its release. Each
// style takes in its own way (the divisions below); AppendLock chooses among them.
class AppendLock::Style {
 public:
  virtual ~Style() = default;
  // Whether what this style took is still this desk's.
  virtual bool Confirm() = 0;
  // Lets it go. Returns 0 or the errno of a removal that failed.
  virtual int Release() = 0;
};

// ---------------------------------------------------------------------------------------------
// Lock file.
//
// Guarantees: the lock file is made by exclusive create (O_CREAT | O_EXCL), which the folder's
// server grants to one desk of all that ask at once on a local disk, NFS v3 and later and SMB;
// while it is there every other desk of this program waits. Its holder keeps it open with an
// open file description's lock on it (fcntl F_OFD_SETLK), which the system drops when the
// holder ends, killed or not; a desk removes a lock file only once it has had that lock itself,
// so a live holder is never removed on a folder that keeps locks. Elsewhere the holder's
// refreshes (Confirm) keep its lock file from ageing, and Confirm tells it when it was removed
// all the same. Removals go one at a time under the guard, which is checked again under it and
// is never moved or put back, so a lock file made since is never the one removed. The folder's
// clock is the guard's own time as it is made: no other file is made for it.
//
// Does not hold: on a folder whose exclusive create is not atomic (NFS v2, some FUSE file
// systems); on a folder that keeps no locks (NFS without its lock service, SMB without
// byte-range locks, bindfs-like mounts whose locks stay on each client), for a holder stopped
// for longer than the stale age less a refresh (over 6 s) between a Confirm and its write,
// which another machine then takes for left behind; for a desk of this machine that hangs,
// which holds the lock until it is ended, or whose removal of its own lock file failed as it
// let go, which the other desks of this machine wait for until its next Take or its end; for
// two machines of one name and one start (the containers of a machine given one host name),
// taken for one machine; against desks of the previous version, which move a lock file left
// behind aside and may put back another, and honour neither the guard nor the lock file's own
// lock (the byte-range lock, which they take, holds them off wherever the folder keeps locks).
// A stale guard is removed without a guard of its own: two desks that find one left behind at
// the same moment on a folder that keeps no locks may both hold the guard, and a lock file
// could then be removed the moment another desk made it anew.

namespace {

constexpr int kStillHeld = -1003;  // a lock found left behind proved held, or another desk is
                                   // removing it

// This desk as a lock file names it, and the holder a lock file names.

// Reads a file of the system (/proc), which claims no length; empty where it cannot.
std::string ReadSystemFile(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  if (io::ReadAtMost(fd, 1 << 20, 4096, text) != 0) text.clear();
  ::close(fd);
  return text;
}

std::string MachineName() {
  std::string name = io::Seams().MachineName();
  if (!name.empty()) return name;
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return {};
  return host;
}

// What tells this start of the machine from every other: a process number means something only
// on the machine and the start it was written on.
const std::string& BootId() {
  static const std::string id = [] {
    std::string text = ReadSystemFile("/proc/sys/kernel/random/boot_id");
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }();
  return id;
}

// A number of at most 18 digits and nothing else; -1 for any other text.
int64_t Number(std::string_view digits) {
  if (digits.empty() || digits.size() > 18) return -1;
  int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// When a process of this machine started, in clock ticks since the machine did (the 22nd field
// of /proc/<pid>/stat); -1 where it cannot be read.
int64_t ProcessStartTicks(int64_t process) {
  const std::string stat = ReadSystemFile("/proc/" + std::to_string(process) + "/stat");
  // The name in parentheses may hold spaces and parentheses: the fields go on after the last.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  size_t at = close + 2;
  for (int field = 3; field < 22 && at < stat.size(); ++field) {
    at = stat.find(' ', at);
    if (at == std::string::npos) return -1;
    ++at;
  }
  if (at >= stat.size()) return -1;
  return Number(std::string_view(stat).substr(at, stat.find(' ', at) - at));
}

// When this machine started, in seconds since 1970; 0 where it cannot be read.
int64_t BootSeconds() {
  const std::string stat = ReadSystemFile("/proc/stat");
  const size_t at = stat.find("\nbtime ");
  if (at == std::string::npos) return 0;
  const size_t from = at + 7;
  return std::max<int64_t>(Number(std::string_view(stat).substr(from, stat.find('\n', from) - from)), 0);
}

bool ProcessRuns(int64_t process) {
  if (process <= 0 || process > std::numeric_limits<pid_t>::max()) return false;
  return kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

// This process's start (see ProcessStartTicks), read once a process: a forked one reads its own.
int64_t OwnStartTicks() {
  static std::mutex mutex;
  static std::pair<pid_t, int64_t> started;
  const std::lock_guard<std::mutex> lock(mutex);
  if (started.first != getpid()) started = {getpid(), ProcessStartTicks(getpid())};
  return started.second;
}

// A lock file's text: the holder's machine, process, time taken and machine start, as desks of
// the previous version write and read them, then the process's start.
std::string HolderText() {
  using namespace std::chrono;
  const int64_t now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  return MachineName() + "\n" + std::to_string(getpid()) + "\n" + std::to_string(now) + "\n" +
         BootId() + "\n" + std::to_string(OwnStartTicks()) + "\n";
}

// A name from a lock file as a message may show it: 1252 text of at most 64 characters, any
// control character or unassigned code made "?".
std::string PrintableName(std::string_view utf8) {
  std::string name = text::FromUtf8(utf8.substr(0, 256));
  name.resize(std::min<size_t>(name.size(), 64));
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D)
      c = '?';
  }
  return name;
}

// A lock file (or guard) as it was found: its holder, whether that is of this machine as it
// runs now, and its stamp (the name's own, for a link or anything that is not a file).
struct FoundLock {
  FileStamp stamp;
  LockHolder holder;
  bool thisMachine = false;
  int64_t startTicks = -1;  // the holder's start, where the file says
};

void ReadHolder(std::string_view content, FoundLock& found) {
  std::vector<std::string> lines;
  SplitLines(content, lines);
  lines.resize(std::max<size_t>(lines.size(), 5));
  found.holder.machine = PrintableName(lines[0]);
  found.holder.process = std::max<int64_t>(Number(lines[1]), 0);
  found.holder.since = std::max<int64_t>(Number(lines[2]), 0);
  found.thisMachine = !lines[0].empty() && lines[0] == MachineName() && lines[3] == BootId();
  found.startTicks = Number(lines[4]);
}

// The lock files and guards the AppendLocks of this process hold now, by device and inode.
std::mutex heldMutex;
std::vector<std::pair<uint64_t, uint64_t>> heldFiles;

void NoteHeld(const struct stat& st, bool held) {
  const std::pair<uint64_t, uint64_t> file(st.st_dev, st.st_ino);
  const std::lock_guard<std::mutex> lock(heldMutex);
  const auto at = std::find(heldFiles.begin(), heldFiles.end(), file);
  if (held && at == heldFiles.end()) heldFiles.push_back(file);
  if (!held && at != heldFiles.end()) heldFiles.erase(at);
}

bool HeldInThisProcess(const FileStamp& stamp) {
  const std::lock_guard<std::mutex> lock(heldMutex);
  return std::find(heldFiles.begin(), heldFiles.end(), std::make_pair(stamp.device, stamp.inode)) !=
         heldFiles.end();
}

// Whether a lock file names this very process: of this machine as it runs now, this process's
// number and its start. One given this number before it, now gone, is another desk.
bool NamesThisProcess(const FoundLock& found) {
  return found.thisMachine && found.holder.process == getpid() &&
         found.startTicks == OwnStartTicks();
}

// Whether the process a lock file of this machine names is its holder: it runs, and it is the
// process that wrote the file, not a later one given its number.
bool HolderRuns(const FoundLock& found) {
  const int64_t process = found.holder.process;
  if (process == getpid()) return HeldInThisProcess(found.stamp);
  if (!ProcessRuns(process)) return false;
  const int64_t started = ProcessStartTicks(process);
  if (started < 0) return true;  // cannot be told: taken for the holder
  if (found.startTicks >= 0) return started == found.startTicks;
  // A desk of the previous version writes no start: a process that started after the lock was
  // taken (a second's rounding and a second's slack apart) is not its holder.
  const int64_t boot = BootSeconds();
  const long ticks = sysconf(_SC_CLK_TCK);
  if (boot <= 0 || ticks <= 0 || found.holder.since <= 0) return true;
  return boot + started / ticks <= found.holder.since + 2;
}

// Making a lock file, telling one left behind, and removing it under the guard.

// Makes a file by exclusive create with `content` written in, readable by all who can read the
// folder whatever the umask; `fd` keeps it open. Returns 0 or the errno.
int MakeExclusiveFile(const std::string& path, std::string_view content, int& fd,
                      struct stat& st) {
  const bool exclusive = io::Seams().ExclusiveCreates();
  if (!exclusive && lstat(path.c_str(), &st) == 0) return EEXIST;
  fd = ::open(path.c_str(),
              O_RDWR | O_CREAT | (exclusive ? O_EXCL : O_TRUNC) | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
              0644);
  // Such a client may open a file another desk made and removed since its look: one was there.
  if (fd < 0) return !exclusive && errno == ENOENT ? EEXIST : errno;
  fchmod(fd, 0644);  // a folder that keeps no modes refuses, and its files are readable anyway
  int error = 0;
  for (size_t done = 0; done < content.size() && error == 0;) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n > 0) done += static_cast<size_t>(n);
    if (n < 0 && errno != EINTR) error = errno;
  }
  if (error == 0 && fstat(fd, &st) != 0) error = errno;
  if (error != 0) {
    unlink(path.c_str());
    ::close(fd);
    fd = -1;
  }
  return error;
}

// Takes the lock of an open file description on the whole of `fd`'s file, shared or exclusive,
// without waiting. Returns 0, EWOULDBLOCK while another holds it, or kLocksUnsupported.
int LockWholeFile(int fd, bool exclusive) {
  if (io::Seams().LocksExcludeNothing()) return 0;
  struct flock lock = {};
  lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  for (;;) {
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EACCES ? EWOULDBLOCK : kLocksUnsupported;
  }
}

bool SameFile(const FileStamp& a, const FileStamp& b) {
  return a.device == b.device && a.inode == b.inode;
}

// Whether two stamps are of one lock file left as it was: a holder's refresh changes its time.
bool SameState(const FileStamp& a, const FileStamp& b) {
  return SameFile(a, b) && a.size == b.size && a.modifiedNs == b.modifiedNs;
}

// Looks at the lock file (or guard) at `path`: its stamp and, where it is a file this desk may
// read, its holder; anything else there is held by an unnamed desk. Returns 0 or the errno
// (ENOENT once it is gone).
int LookAtLock(const std::string& path, FoundLock& found) {
  found = {};
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno;
  found.stamp = io::StampOfStat(st);
  if (!S_ISREG(st.st_mode)) return 0;
  int error = io::Seams().Failure(Step::LockRead);
  // Opening the file, where a share's client would answer a look from its cache, asks the
  // server for its state.
  const int fd = error != 0 ? -1
                            : ::open(path.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && error == 0) error = errno;
  if (error == ENOENT) return ENOENT;
  if (fd < 0) return 0;
  std::string content;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && io::ReadAtMost(fd, 4096, st.st_size, content) == 0) {
    found.stamp = io::StampOfStat(st);
    ReadHolder(content, found);
  }
  ::close(fd);
  return 0;
}

// What a desk remembers of the lock files (and guards) it found, so that one whose time is
// ahead of the folder's clock, or whose age the folder's clock could not tell, ages from when it
// was first found unchanged, across Takes.
struct Sight {
  FileStamp stamp;
  int64_t firstMs = 0;        // when it was first found in this state (steady clock)
  bool measured = false;      // its age by the folder's clock was told
  int64_t ageMs = 0;          // that age, then
  int64_t measuredMs = 0;     // when it was told
};
std::mutex sightsMutex;
std::map<std::string, Sight> sights;

// How long the lock found at `path` has been left unchanged: by the folder's clock where
// `folderNowNs` (>= 0) tells it now or it was told before, and at least since this desk first
// found it so.
int64_t AgeMs(const std::string& path, const FoundLock& found, int64_t folderNowNs) {
  const int64_t now = SteadyMs();
  const std::lock_guard<std::mutex> lock(sightsMutex);
  Sight& sight = sights[path];
  if (sight.firstMs == 0 || !SameState(sight.stamp, found.stamp)) sight = Sight{found.stamp, now};
  if (folderNowNs >= 0) {
    sight.measured = true;
    sight.ageMs = (folderNowNs - found.stamp.modifiedNs) / 1000000;
    sight.measuredMs = now;
  }
  int64_t age = now - sight.firstMs;
  if (sight.measured) age = std::max(age, sight.ageMs + now - sight.measuredMs);
  return age;
}

bool AgeMeasured(const std::string& path, const FoundLock& found) {
  const std::lock_guard<std::mutex> lock(sightsMutex);
  const auto at = sights.find(path);
  return at != sights.end() && at->second.measured && SameState(at->second.stamp, found.stamp);
}

// Whether the lock found at `path` was left behind (see the opening of lock_file.h).
bool LeftBehind(const std::string& path, const FoundLock& found, int staleMs,
                int64_t folderNowNs) {
  if (found.thisMachine) return !HolderRuns(found);
  return AgeMs(path, found, folderNowNs) > staleMs;
}

bool RemovalRefused(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == EISDIR ||
         error == EBUSY || error == ENOTEMPTY;
}

// How many times a desk looks at its own lock file and removes it as it lets go, where the folder
// answers an error that may pass (a share's client that lost its server for a moment); the pause
// before try k is 10 k^2 ms, 300 ms in all.
constexpr int kReleaseTries = 5;

// Removes the lock file (or guard) found at `path` left behind, where it is: once its own lock
// is had, which a live holder keeps, and it is still the one found. Returns 0, ENOENT when it
// is gone meanwhile, kStillHeld, kLockLeftBehind where the folder refuses the removal, or the
// errno.
int RemoveLeftFile(const std::string& path, const FoundLock& found) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  bool writable = fd >= 0;
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return ENOENT;
  // A file that cannot be opened (a link, one of another user's made by the previous version)
  // carries no lock of a holder of this version.
  if (fd >= 0) {
    struct stat st;
    const bool same = fstat(fd, &st) == 0 && SameFile(io::StampOfStat(st), found.stamp);
    // A shared lock is refused as well by an exclusive holder, and needs no right to write.
    const int locked = same ? LockWholeFile(fd, writable) : 0;
    ::close(fd);
    if (!same || locked == EWOULDBLOCK) return kStillHeld;
  }
  io::Seams().AfterTakeOverStep(TakeOverStep::NativeLockHeld);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno;
  if (!SameFile(io::StampOfStat(st), found.stamp)) return kStillHeld;
  int error = io::Seams().Failure(Step::LockRemoval);
  if (error == 0 && unlink(path.c_str()) != 0) error = errno;
  return RemovalRefused(error) ? kLockLeftBehind : error;
}

// The guard that lets one desk at a time remove a lock file left behind, made by exclusive
// create: its time is the folder's clock as it is made.
class Guard {
 public:
  explicit Guard(std::string path) : path_(std::move(path)) {}
  ~Guard() { Drop(); }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

  // Makes the guard, first removing one left behind. Returns 0, EEXIST while another desk
  // holds it, or the errno.
  int Make(int staleMs) {
    int error = MakeExclusiveFile(path_, HolderText(), fd_, st_);
    if (error == EEXIST) {
      FoundLock found;
      // The guard in the way, the folder's clock is not to be had: its age counts from when
      // this desk first found it unchanged.
      if (LookAtLock(path_, found) == 0 && LeftBehind(path_, found, staleMs, -1) &&
          RemoveLeftFile(path_, found) == 0)
        error = MakeExclusiveFile(path_, HolderText(), fd_, st_);
    }
    if (error != 0) return error;
    NoteHeld(st_, true);
    LockWholeFile(fd_, true);
    io::Seams().AfterTakeOverStep(TakeOverStep::GuardMade);
    return 0;
  }
  int64_t FolderNowNs() const { return io::StampOfStat(st_).modifiedNs; }

  void Drop() {
    if (fd_ < 0) return;
    ::close(fd_);  // first, as AppendLock::Release does
    fd_ = -1;
    struct stat now;
    if (lstat(path_.c_str(), &now) == 0 && now.st_dev == st_.st_dev && now.st_ino == st_.st_ino)
      unlink(path_.c_str());
    NoteHeld(st_, false);
  }

 private:
  std::string path_;
  int fd_ = -1;
  struct stat st_ = {};
};

// Tells the folder's clock by the guard, as the age of a lock of another machine is first told.
// -1 where the guard cannot be made now.
int64_t FolderNowNs(const std::string& lockPath, int staleMs) {
  Guard guard(lockPath + ".rmlock");
  return guard.Make(staleMs) == 0 ? guard.FolderNowNs() : -1;
}

// Removes the lock file found at `lockPath` left behind, under the guard, once it is found
// left behind again under it. Returns 0, ENOENT when it is gone meanwhile, kStillHeld,
// kLockLeftBehind, or the errno.
int RemoveLeftLock(const std::string& lockPath, const FoundLock& found, int staleMs) {
  io::Seams().AfterTakeOverStep(TakeOverStep::FoundLeft);
  Guard guard(lockPath + ".rmlock");
  int error = guard.Make(staleMs);
  if (error == EEXIST) return kStillHeld;
  // Where no guard can be made, neither can the lock file be removed.
  if (error != 0) return RemovalRefused(error) ? kLockLeftBehind : error;
  FoundLock again;
  if ((error = LookAtLock(lockPath, again)) != 0) return error;
  if (!SameState(again.stamp, found.stamp) ||
      !LeftBehind(lockPath, again, staleMs, guard.FolderNowNs()))
    return kStillHeld;
  io::Seams().AfterTakeOverStep(TakeOverStep::CheckedAgain);
  if ((error = RemoveLeftFile(lockPath, again)) == 0)
    io::Seams().AfterTakeOverStep(TakeOverStep::Removed);
  return error;
}

// Removes a guard left behind by a desk killed after it removed the lock file, which no
// take-over would come to remove.
void RemoveGuardLeft(const std::string& guardPath, int staleMs) {
  FoundLock found;
  if (LookAtLock(guardPath, found) == 0 && LeftBehind(guardPath, found, staleMs, -1))
    RemoveLeftFile(guardPath, found);
}

bool TakesNoNewFiles(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG ||
         error == EOPNOTSUPP;
}

}  // namespace

// The lock file, made by this desk and kept open with its own lock on it for the hold.
class AppendLock::LockFile final : public AppendLock::Style {
 public:
  LockFile(std::string path, int staleMs) : path_(std::move(path)), staleMs_(staleMs) {}
  ~LockFile() override { Release(); }

  // Makes the lock file at its path, taking over one left behind (`found` says whose, and
  // whether it was this process's own). While another desk holds it, tries again every few
  // milliseconds until `deadlineMs`, running `whileWaiting`. Returns 0, kNoLockFiles,
  // EWOULDBLOCK (`found` names the holder), kLockLeftBehind or the errno.
  int Take(int64_t deadlineMs, const std::function<void()>& whileWaiting, Findings& found);
  // Whether the lock file is still the one made; refreshes it where the hold has lasted a third
  // of the stale age since it was made or last refreshed.
  bool Confirm() override;
  // Removes the lock file while it is still the one made. Returns 0 or the errno of a look or a
  // removal that failed (the next Take of this process takes it over at once).
  int Release() override;

 private:
  // Looks whether the lock file is still the one made: `mine` is set where it is. Returns 0 (the
  // lock file gone too) or the errno of a look that failed.
  int LookIfMine(bool& mine) const;
  bool IsMine() const;

  std::string path_;  // as the system names it
  int staleMs_;
  std::string made_;         // the text of the lock file made
  struct stat madeStat_ = {};  // and the file
  int fd_ = -1;              // the lock file made, kept open with its own lock on it
  int64_t refreshedMs_ = 0;  // when it was made or last refreshed (steady clock)
};

int AppendLock::LockFile::Take(int64_t deadlineMs, const std::function<void()>& whileWaiting,
                               Findings& found) {
  const std::string mine = HolderText();
  for (;;) {
    int error = io::Seams().Failure(Step::LockFile);
    struct stat st;
    if (error == 0) error = MakeExclusiveFile(path_, mine, fd_, st);
    if (error == 0) {
      LockWholeFile(fd_, true);
      NoteHeld(st, true);
      made_ = mine;
      madeStat_ = st;
      refreshedMs_ = SteadyMs();
      RemoveGuardLeft(path_ + ".rmlock", staleMs_);
      return 0;
    }
    if (error == EINTR) continue;
    // A client of a share may answer a refusal in place of EEXIST where another desk made the
    // lock file a moment before (sshfs says EPERM, from the server's bare failure): a lock file
    // standing there is another desk's lock, never a folder that takes no new file.
    if (error != EEXIST && lstat(path_.c_str(), &st) == 0) error = EEXIST;
    if (error != EEXIST) return TakesNoNewFiles(error) ? kNoLockFiles : error;
    FoundLock there;
    error = LookAtLock(path_, there);
    if (error == ENOENT) {  // let go meanwhile
      if (SteadyMs() < deadlineMs) continue;
      return EWOULDBLOCK;
    }
    if (error != 0) return error;
    const int64_t folderNowNs =
        there.thisMachine || AgeMeasured(path_, there) ? -1 : FolderNowNs(path_, staleMs_);
    if (LeftBehind(path_, there, staleMs_, folderNowNs)) {
      error = RemoveLeftLock(path_, there, staleMs_);
      if (error == 0) {
        found.tookOver = true;
        found.tookOverOwn = NamesThisProcess(there);
        found.leftBy = there.holder;
      }
      if (error == 0 || error == ENOENT) continue;
      if (error != kStillHeld) return error;
    }
    found.holder = there.holder;
    if (!WaitForNextTry(deadlineMs, whileWaiting)) return EWOULDBLOCK;
  }
}

int AppendLock::LockFile::LookIfMine(bool& mine) const {
  mine = false;
  int error = io::Seams().Failure(Step::LockRead);
  const int fd = error != 0 ? -1
                            : ::open(path_.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (error == 0) error = errno;
    return error == ENOENT ? 0 : error;
  }
  struct stat found;
  std::string content;
  if (fstat(fd, &found) != 0)
    error = errno;
  else if (found.st_dev == madeStat_.st_dev && found.st_ino == madeStat_.st_ino)
    error = io::ReadAtMost(fd, 4096, found.st_size, content);
  mine = error == 0 && content == made_;
  ::close(fd);
  return error;
}

bool AppendLock::LockFile::IsMine() const {
  bool mine = false;
  return LookIfMine(mine) == 0 && mine;
}

bool AppendLock::LockFile::Confirm() {
  if (!IsMine()) return false;
  if (SteadyMs() - refreshedMs_ >= staleMs_ / 3) {
    // Both times now: a share's client asks its server to set them by the server's clock.
    futimens(fd_, nullptr);
    refreshedMs_ = SteadyMs();
  }
  return true;
}

int AppendLock::LockFile::Release() {
  if (fd_ < 0) return 0;
  // A folder that answers an error for a moment would leave the lock file for every other desk
  // to wait on until it ages: the look and the removal are tried again. Each removal follows a
  // look that finds the lock file still the one made, so that a removal that went through though
  // it answered an error never makes a later try remove a lock file another desk made since.
  int error = 0;
  for (int tried = 0; tried < kReleaseTries; ++tried) {
    if (tried > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10 * tried * tried));
    bool mine = false;
    if ((error = LookIfMine(mine)) != 0) continue;
    if (!mine) break;
    // Closed first: a share's client would keep a file removed while it is open under another
    // name until it is closed.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    error = io::Seams().Failure(Step::LockRemoval);
    if (error == 0 && unlink(path_.c_str()) != 0 && errno != ENOENT) error = errno;
    if (error == 0 || RemovalRefused(error)) break;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  NoteHeld(madeStat_, false);
  return error;
}

// ---------------------------------------------------------------------------------------------
// Byte-range lock.
//
// Guarantees: an exclusive lock of an open file description on one byte of the shared file far
// beyond any end it reaches (so that a server that makes locks mandatory, as Windows shares do,
// holds up no read or write of the records), the lock the previous versions of the program
// take: one holder at a time among every desk, of this version or an older one, on a local
// disk and on folders whose server keeps locks (NFS with its lock service, SMB with byte-range
// locks). The system drops it when its holder ends: it is never left behind. Another opening of
// the file in the same process is held off too.
//
// Does not hold: on NFS without its lock service and SMB mounted without byte-range locks,
// which refuse it (the lock file alone then holds); on folders whose every client keeps its
// locks to itself (NFS mounted with nolock, bindfs-like FUSE mounts), where it holds off only
// the desks of this machine's mount, and says nothing of it.

// The byte-range lock, on the shared file's own descriptor, which keeps it until it is closed.
class AppendLock::ByteRange final : public AppendLock::Style {
 public:
  // The byte locked, far beyond any end the file reaches, where the previous versions lock it.
  static constexpr off_t kByte = static_cast<off_t>(int64_t{1} << 62);

  ~ByteRange() override { Release(); }

  // Takes the byte-range lock of the shared file at `path`, made when missing. While another
  // holds it, tries again every few milliseconds until `deadlineMs`, running `whileWaiting`.
  // Returns 0, EWOULDBLOCK, kLocksUnsupported or the errno.
  int Take(const std::string& path, int64_t deadlineMs, const std::function<void()>& whileWaiting);
  // The system keeps the lock while the file is open: nothing takes it away.
  bool Confirm() override { return fd_ >= 0; }
  int Release() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return 0;
  }

 private:
  int fd_ = -1;  // the shared file, with the byte-range lock on it
};

int AppendLock::ByteRange::Take(const std::string& path, int64_t deadlineMs,
                                const std::function<void()>& whileWaiting) {
  struct stat st;
  int error = io::ExamineRegularFile(path, st);
  if (error == ENOENT) error = io::Seams().Failure(Step::Create);
  if (error != 0) return error;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd_ < 0) return errno;
  if ((error = io::ExamineOpenFile(fd_, st)) != 0) {
    ::close(fd_);
    fd_ = -1;
    return error;
  }
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kByte;
  lock.l_len = 1;
  for (;;) {
    error = io::Seams().Failure(Step::Lock);
    if (error == 0 && io::Seams().LocksExcludeNothing()) return 0;
    if (error == 0 && fcntl(fd_, F_OFD_SETLK, &lock) == 0) return 0;
    if (error == 0) error = errno;
    if (error == EINTR) continue;
    if (error == EAGAIN || error == EACCES) {
      if (WaitForNextTry(deadlineMs, whileWaiting)) continue;
      error = EWOULDBLOCK;
    }
    // The request is well formed: EINVAL, as ENOLCK and EOPNOTSUPP (ENOTSUP on Linux), comes
    // from a file system that keeps no locks.
    if (error == ENOLCK || error == EINVAL || error == EOPNOTSUPP) error = kLocksUnsupported;
    ::close(fd_);
    fd_ = -1;
    return error;
  }
}

// ---------------------------------------------------------------------------------------------
// Without a lock.
//
// Guarantees nothing of the others: on a folder that takes no lock file and keeps no
// byte-range locks, Take succeeds holding nothing (Holds::nothing), and the writer keeps its
// record safe on its own (see the opening of lock_file.h): it appends where the file ends at
// the moment of the write, reads the record back under its number and writes it again under
// another where another desk's came first.
//
// Does not hold any desk off; and a network client that places an appending write at the length
// it last saw may write over a record another desk was told written a moment before.

class AppendLock::NoLock final : public AppendLock::Style {
 public:
  // Takes nothing, and so never fails.
  void Take() {}
  // Nothing held, nothing to lose: the writer's checks before its writes go on as under a lock.
  bool Confirm() override { return true; }
  int Release() override { return 0; }
};

// ---------------------------------------------------------------------------------------------
// AppendLock: the lock file where the folder takes one and the byte-range lock where it keeps
// locks, both where it does both, and no lock where it does neither.

AppendLock::AppendLock() = default;
AppendLock::~AppendLock() { Release(); }

int AppendLock::Take(std::string_view path, int waitMs, int staleMs,
                     const std::function<void()>& whileWaiting) {
  Release();
  found_ = {};
  const std::string osPath = io::OsPath(path);
  const int64_t deadlineMs = SteadyMs() + std::max(waitMs, 0);
  auto lockFile = std::make_unique<LockFile>(osPath + ".lock", staleMs);
  int error = lockFile->Take(deadlineMs, whileWaiting, found_);
  if (error == kLockLeftBehind) found_.leftLockPath = std::string(path) + ".lock";
  if (error != 0 && error != kNoLockFiles) return error;
  const bool file = error == 0;
  if (file) held_.push_back(std::move(lockFile));
  auto range = std::make_unique<ByteRange>();
  error = range->Take(osPath, deadlineMs, whileWaiting);
  if (error != 0 && error != kLocksUnsupported) {
    // Of a range held by a desk of the previous version, which names none.
    if (error == EWOULDBLOCK) found_.holder = {};
    Release();
    return error;
  }
  const bool ranged = error == 0;
  if (ranged) held_.push_back(std::move(range));
  if (held_.empty()) {
    auto none = std::make_unique<NoLock>();
    none->Take();
    held_.push_back(std::move(none));
  }
  holds_ = file && ranged ? Holds::lockFileAndRange
           : file         ? Holds::lockFile
           : ranged       ? Holds::range
                          : Holds::nothing;
  return 0;
}

bool AppendLock::Confirm() {
  if (held_.empty()) return false;
  for (const std::unique_ptr<Style>& style : held_)
    if (!style->Confirm()) return false;
  return true;
}

int AppendLock::Release() {
  int error = 0;
  for (const std::unique_ptr<Style>& style : held_) {
    const int released = style->Release();
    if (error == 0) error = released;
  }
  held_.clear();
  holds_ = Holds::nothing;
  return error;
}

}  // namespace files
