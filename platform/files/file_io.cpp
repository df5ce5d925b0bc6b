/*
 * Low-level file helpers shared by the files layer: the system's spelling of paths, regular-file
 * checks, non-blocking opens, bounded reads and looping writes. Opening checks the path, opens
 * with O_NONBLOCK, then checks the descriptor again, so a file swapped in between is still
 * refused. Writes, flushes and truncations consult the installed FileSeams first, and a seam can
 * return an error in place of the real call. installedSeams is process-wide and falls back to the
 * defaults.
 */
#include "platform/files/file_io.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/text/text.h"

namespace files {

// True once more than stepMs milliseconds have passed on the system clock since stamp.changedNs;
// e.g. with stepMs 500, a stamp changed 600 ms ago is settled and one changed 400 ms ago is not.
bool IsSettled(const FileStamp& stamp, int64_t stepMs) {
  using namespace std::chrono;
  const int64_t now = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return now - stamp.changedNs > duration_cast<nanoseconds>(milliseconds(stepMs)).count();
}

namespace {

FileSeams defaultSeams;
// Every caller reaches this through io::Seams(); InstallFileSeams swaps it and never leaves it
// null.
FileSeams* installedSeams = &defaultSeams;

// File systems whose files are the kernel's views: they claim to be regular files, often of
// length 0, and reading one may block for ever (/proc/kmsg) or take data from someone else.
bool IsPseudoFileSystem(const struct statfs& fs) {
  switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC: case SYSFS_MAGIC: case DEBUGFS_MAGIC: case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC: case SELINUX_MAGIC: case PSTOREFS_MAGIC: case EFIVARFS_MAGIC:
    case CGROUP_SUPER_MAGIC: case CGROUP2_SUPER_MAGIC: case BINFMTFS_MAGIC:
    case DEVPTS_SUPER_MAGIC: case BPF_FS_MAGIC:
      return true;
    default:
      return false;
  }
}

// 0 for a regular file on a real file system; otherwise EISDIR or kNotRegularFile.
int RegularFileCheck(const struct stat& st, const struct statfs& fs) {
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode) || IsPseudoFileSystem(fs)) return kNotRegularFile;
  return 0;
}

// A write at `at` where a test's client of a shared folder places a write at the end, which a
// descriptor open for appending would put at the file's end instead.
ssize_t PlacedWrite(int fd, const char* data, size_t bytes, off_t at) {
  // On Linux, O_APPEND makes the kernel ignore pwrite's offset, so the flag is cleared for this
  // one write and then put back; errno from pwrite is kept across the restoring fcntl.
  const int flags = fcntl(fd, F_GETFL);
  const bool appending = flags >= 0 && (flags & O_APPEND) != 0;
  if (appending && fcntl(fd, F_SETFL, flags & ~O_APPEND) != 0) return -1;
  const ssize_t n = pwrite(fd, data, bytes, at);
  const int error = errno;
  if (appending) fcntl(fd, F_SETFL, flags);
  errno = error;
  return n;
}

}  // namespace

void FileSeams::PauseBeforeLengthLook(int ms) {
  // Negative waits are treated as zero.
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms, 0)));
}

// Passing null restores the built-in defaults.
void InstallFileSeams(FileSeams* seams) { installedSeams = seams ? seams : &defaultSeams; }

namespace io {

FileSeams& Seams() { return *installedSeams; }

std::string WithSlashes(std::string_view path) {
  std::string p(path);
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  return p;
}

std::string OsPath(std::string_view path) { return text::ToSystemName(WithSlashes(path)); }

FileStamp StampOfStat(const struct stat& st) {
  constexpr int64_t kNs = 1000000000;
  return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                   static_cast<int64_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec,
                   static_cast<int64_t>(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec};
}

int ExamineRegularFile(const std::string& osPath, struct stat& st) {
  struct statfs fs;
  if (stat(osPath.c_str(), &st) != 0 || statfs(osPath.c_str(), &fs) != 0) return errno;
  return RegularFileCheck(st, fs);
}

int ExamineOpenFile(int fd, struct stat& st) {
  struct statfs fs;
  if (fstat(fd, &st) != 0 || fstatfs(fd, &fs) != 0) return errno;
  return RegularFileCheck(st, fs);
}

int OpenRegularFile(const std::string& osPath, int flags, int& error, struct stat& st) {
  // The path is checked before opening, so a FIFO or device is never opened at all; O_NONBLOCK
  // still guards the open if one is swapped in meanwhile.
  if ((error = ExamineRegularFile(osPath, st)) != 0) return -1;
  const int fd = ::open(osPath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  // Rechecks the file actually opened and closes it on refusal; afterwards st describes the open
  // file, not the path.
  if ((error = ExamineOpenFile(fd, st)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int ReadAtMost(int fd, int64_t limit, int64_t expected, std::string& data) {
  // The length the file claims is only a first guess: it may grow while it is read.
  data.resize(static_cast<size_t>(std::min<int64_t>(limit, std::max<int64_t>(expected, 0) + 1)));
  size_t done = 0;
  while (static_cast<int64_t>(done) < limit) {
    if (done == data.size())
      data.resize(static_cast<size_t>(std::min<int64_t>(limit, std::max<int64_t>(65536, 2 * static_cast<int64_t>(done)))));
    const ssize_t n = read(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      // On failure nothing partial is returned.
      data.clear();
      return error;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  data.resize(done);
  return 0;
}

int WriteFully(int fd, std::string_view data, off_t at, size_t* written) {
  size_t done = 0;
  int error = 0;
  while (done < data.size() && error == 0) {
    size_t want = data.size() - done;
    if ((error = Seams().WriteFailure(want)) != 0) break;
    // A negative position from the seam means a plain write at the descriptor's offset; otherwise
    // the chunk is placed at that position.
    const off_t placed = at >= 0 ? -1 : static_cast<off_t>(Seams().EndWriteAt(fd, want));
    const ssize_t n = at >= 0    ? pwrite(fd, data.data() + done, want, at + static_cast<off_t>(done))
                      : placed < 0 ? write(fd, data.data() + done, want)
                                   : PlacedWrite(fd, data.data() + done, want, placed);
    if (n < 0) {
      // An interrupted call is retried with the same chunk; any other errno ends the loop, and
      // written still reports the bytes that went before it.
      if (errno != EINTR) error = errno;
      continue;
    }
    Seams().Wrote(static_cast<size_t>(n));
    done += static_cast<size_t>(n);
  }
  if (written) *written = done;
  return error;
}

int FlushFile(int fd) {
  if (const int error = Seams().Failure(Step::Flush)) return error;
  return fsync(fd) == 0 ? 0 : errno;
}

int TruncateFile(int fd, int64_t bytes) {
  if (const int error = Seams().Failure(Step::Truncate)) return error;
  return ftruncate(fd, static_cast<off_t>(bytes)) == 0 ? 0 : errno;
}

}  // namespace io
}  // namespace files
