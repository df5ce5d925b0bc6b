#include "platform/files/lock_file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "platform/files/file_io.h"
#include "platform/files/text_files.h"
#include "platform/text/text.h"

namespace files {

namespace {

// This machine's host name as the system gives it.
std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// What tells this start of the machine from every other: a lock file's process number means
// something only on the machine and the start it was written on.
const std::string& BootId() {
  static const std::string id = [] {
    std::string text;
    const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[64] = {};
    const ssize_t n = read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n > 0) text.assign(buffer, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }();
  return id;
}

bool ProcessRuns(int64_t process) {
  if (process <= 0 || process > std::numeric_limits<pid_t>::max()) return false;
  return kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

// A lock file's text: the holder's machine, process, time taken and machine start, a line each.
std::string HolderText() {
  using namespace std::chrono;
  const int64_t now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  return HostName() + "\n" + std::to_string(getpid()) + "\n" + std::to_string(now) + "\n" +
         BootId() + "\n";
}

// A lock file as it was found: its holder, whether that is a process of this machine as it runs
// now, and its stamp.
struct FoundLock {
  LockHolder holder;
  bool thisMachine = false;
  FileStamp stamp;
};

// Reads the lock file at `path`. Returns 0 or the errno (ENOENT once its holder let it go).
int ReadLock(const std::string& path, FoundLock& found) {
  found = {};
  struct stat st;
  int error = 0;
  const int fd = io::OpenRegularFile(path, O_RDONLY, error, st);
  if (fd < 0) return error;
  std::string content;
  error = io::ReadAtMost(fd, 4096, st.st_size, content);
  ::close(fd);
  if (error != 0) return error;
  found.stamp = io::StampOfStat(st);
  std::vector<std::string> lines;
  SplitLines(content, lines);
  lines.resize(4);
  found.holder.machine = text::FromUtf8(lines[0]);
  found.holder.process = std::strtoll(lines[1].c_str(), nullptr, 10);
  found.holder.since = std::strtoll(lines[2].c_str(), nullptr, 10);
  found.thisMachine = !lines[0].empty() && lines[0] == HostName() && lines[3] == BootId();
  return 0;
}

// How long ago, by the clock of the folder's server, the lock file of `stamp` was last written:
// the time of a file made beside it now, less its own. 0 where none can be made.
int64_t AgeOnServerMs(const std::string& path, const FileStamp& stamp) {
  std::string probe = path + ".XXXXXX";
  const int fd = mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  const bool stated = fstat(fd, &st) == 0;
  ::close(fd);
  unlink(probe.c_str());
  if (!stated) return 0;
  return std::max<int64_t>(io::StampOfStat(st).modifiedNs - stamp.modifiedNs, 0) / 1000000;
}

// Whether two stamps are of one lock file left as it was: a rename changes its change time, and
// a file made after it may take its inode.
bool SameLockFile(const FileStamp& a, const FileStamp& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modifiedNs == b.modifiedNs;
}

// Moves the lock file left behind at `path` out of the way, as long as it is still the one
// found (`stamp`). Of programs that find it at once, one moves it; one that moved a lock file
// made since puts it back.
bool RemoveLeftLock(const std::string& path, const FileStamp& stamp) {
  io::Seams().BeforeLeftLockTakenOver();
  static std::minstd_rand names(std::random_device{}());
  const std::string aside = path + "." + std::to_string(getpid()) + "-" + std::to_string(names());
  if (rename(path.c_str(), aside.c_str()) != 0) return false;
  struct stat st;
  if (stat(aside.c_str(), &st) == 0 && SameLockFile(io::StampOfStat(st), stamp)) {
    unlink(aside.c_str());
    return true;
  }
  // Where a third program made a lock file meanwhile, the one moved stays away: its holder then
  // writes beside the third, as programs on a folder without locks do.
  if (link(aside.c_str(), path.c_str()) != 0 && errno != EEXIST)
    rename(aside.c_str(), path.c_str());
  unlink(aside.c_str());
  return false;
}

// Makes the lock file exclusively, its holder written in. Returns 0 or the errno.
int MakeLockFile(const std::string& path, std::string_view holder, struct stat& st) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  // A lock file without its holder excludes as well: what is written is for the others to read.
  for (size_t done = 0; done < holder.size();) {
    const ssize_t n = write(fd, holder.data() + done, holder.size() - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<size_t>(n);
  }
  const int error = fstat(fd, &st) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

bool TakesNoNewFiles(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG ||
         error == EOPNOTSUPP || error == EISDIR || error == kNotRegularFile;
}

}  // namespace

int LockFile::Take(std::string_view path, int waitMs, int staleMs,
                   const std::function<void()>& whileWaiting) {
  Release();
  holder_ = {};
  tookOver_ = false;
  path_ = io::OsPath(path);
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
  const std::string mine = HolderText();
  // The lock file found last, and how old it was then.
  FileStamp seen;
  Clock::time_point seenAt;
  int64_t ageSeenMs = -1;
  bool removedLeft = false;
  LockHolder left;
  for (;;) {
    struct stat st;
    int error = io::Seams().Failure(Step::LockFile);
    if (error == 0) error = MakeLockFile(path_, mine, st);
    if (error == 0) {
      made_ = io::StampOfStat(st);
      held_ = true;
      tookOver_ = removedLeft;
      if (removedLeft) holder_ = left;
      return 0;
    }
    if (error == EINTR) continue;
    if (error != EEXIST) return TakesNoNewFiles(error) ? kNoLockFiles : error;
    FoundLock found;
    error = ReadLock(path_, found);
    if (error == ENOENT && Clock::now() < deadline) continue;  // let go meanwhile
    if (error == ENOENT) return EWOULDBLOCK;
    if (error != 0) return TakesNoNewFiles(error) ? kNoLockFiles : error;
    if (ageSeenMs < 0 || !(found.stamp == seen)) {
      seen = found.stamp;
      seenAt = Clock::now();
      ageSeenMs = AgeOnServerMs(path_, seen);
    }
    const int64_t ageMs =
        ageSeenMs +
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - seenAt).count();
    const bool leftBehind =
        (found.thisMachine && !ProcessRuns(found.holder.process)) || ageMs > staleMs;
    if (leftBehind && RemoveLeftLock(path_, found.stamp)) {
      removedLeft = true;
      left = found.holder;
      continue;
    }
    holder_ = found.holder;
    if (Clock::now() >= deadline) return EWOULDBLOCK;
    if (whileWaiting) whileWaiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void LockFile::Release() {
  if (!held_) return;
  held_ = false;
  struct stat st;
  if (stat(path_.c_str(), &st) == 0 && SameLockFile(io::StampOfStat(st), made_)) unlink(path_.c_str());
}

}  // namespace files
