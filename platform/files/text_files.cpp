/*
 * Reads regular files up to a byte bound, splits text into lines, appends lines ending in CR LF,
 * and replaces files through a temporary file. ReadBounded serves both the whole-file read and the
 * prefix read, and ReadTextLines reads a prefix and then splits it. AtomicFileWriter holds a
 * folder descriptor and a temporary-file descriptor. Open creates the temporary file, Write
 * buffers pieces, Flush writes and syncs them, and Commit renames the file over the target. Fail
 * runs Discard, which closes both descriptors and unlinks the temporary file, and stores the error
 * so that later Write, Flush and Commit calls return it.
 */
#include "platform/files/text_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "platform/files/file_io.h"

namespace files {
namespace {

// Reads a whole regular file (or, with `cut`, its first `maxBytes` bytes) into `data`.
int ReadBounded(std::string_view path, int64_t maxBytes, bool cut, std::string& data) {
  data.clear();
  if (maxBytes < 0) return EINVAL;
  io::Seams().WholeFileRead();
  int error = 0;
  struct stat st;
  const int fd = io::OpenRegularFile(io::OsPath(path), O_RDONLY, error, st);
  if (fd < 0) return error;
  // For a whole-file read, a file whose size from stat is already over the bound is refused before
  // any read.
  if (!cut && st.st_size > maxBytes) {
    ::close(fd);
    return EFBIG;
  }
  // One byte beyond the bound tells a file that grew too long while it was read.
  error = io::ReadAtMost(fd, cut ? maxBytes : maxBytes + 1, st.st_size, data);
  ::close(fd);
  // With maxBytes 10 and a file that grew to 15 bytes after stat, up to 11 bytes are requested.
  // Getting 11 shows the overflow, so the data is dropped and EFBIG is returned.
  if (error == 0 && static_cast<int64_t>(data.size()) > maxBytes) {
    data.clear();
    error = EFBIG;
  }
  return error;
}

}  // namespace

int ReadWholeFile(std::string_view path, int64_t maxBytes, std::string& data) {
  return ReadBounded(path, maxBytes, false, data);
}

// Appends to `lines` without clearing it. CR LF counts as one line end. For example, "a\r\n\nb"
// gives "a", "", "b", while "a\n" gives only "a", since a final line end adds no empty line.
void SplitLines(std::string_view text, std::vector<std::string>& lines) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
}

int ReadFileStart(std::string_view path, int64_t maxBytes, std::string& data) {
  return ReadBounded(path, maxBytes, true, data);
}

int ReadTextLines(std::string_view path, int64_t maxBytes, std::vector<std::string>& lines) {
  lines.clear();
  std::string data;
  if (const int error = ReadFileStart(path, maxBytes, data); error != 0) return error;
  SplitLines(data, lines);
  return 0;
}

int AppendLine(std::string_view path, std::string_view line, bool* partLeft) {
  if (partLeft) *partLeft = false;
  const std::string p = io::OsPath(path);
  struct stat st;
  // An existing non-regular path is refused before open, so a FIFO or device is never opened for
  // writing. A missing path falls through to creation.
  if (stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
  if (const int error = io::Seams().Failure(Step::Create)) return error;
  const int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  // The size in st is the length a failed write cuts the file back to.
  int error = io::ExamineOpenFile(fd, st);
  if (error == 0) {
    std::string all(line);
    all += "\r\n";
    error = io::WriteFully(fd, all, -1);
    // partLeft is set only when cutting back fails. It then reports whether fstat failed or the
    // length still differs from the one before the append.
    if (error != 0 && io::TruncateFile(fd, st.st_size) != 0 && partLeft) {
      struct stat after;
      *partLeft = fstat(fd, &after) != 0 || after.st_size != st.st_size;
    }
  }
  // A failed close is reported only when nothing failed before it.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

int WriteAllAtomically(std::string_view path, std::string_view data) {
  AtomicFileWriter writer;
  int error = writer.Open(path);
  if (error == 0) error = writer.Write(data);
  if (error == 0) error = writer.Commit();
  return error;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

int AtomicFileWriter::Open(std::string_view path) {
  Discard();
  error_ = 0;
  const std::string target = io::OsPath(path);
  if (target.empty()) return Fail(EINVAL);
  const size_t slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  // With "dir/a.txt" the folder is "dir/" and the name is "a.txt". A path without a slash uses
  // ".", and one ending in a slash gives an empty name and EISDIR.
  name_ = target.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name_.empty()) return Fail(EISDIR);
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  // A device or a FIFO is never replaced by a file of ours.
  if (exists && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode)) return Fail(kNotRegularFile);
  // A read-only file stays as it is, as it would on the system the files come from.
  if (exists && S_ISREG(old.st_mode) && access(target.c_str(), W_OK) != 0) return Fail(errno);
  // Only an existing regular file has its permission bits copied onto the temporary file in Flush.
  keepMode_ = exists && S_ISREG(old.st_mode);
  mode_ = old.st_mode & 07777;

  // Names are taken inside the folder, so only the folder's path has to fit a path's limit.
  folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return Fail(errno);
  static std::atomic<unsigned> counter{0};
  int error = io::Seams().Failure(Step::Create);
  // Up to 100 names are tried. EEXIST moves on to the next counter value, and any other error
  // stops the loop.
  for (int attempt = 0; attempt < 100 && fd_ < 0 && error == 0; ++attempt) {
    // Short whatever the target's name is, so that a name of the folder's longest still saves.
    temp_ = ".veluna" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)) +
            ".tmp";
    fd_ = openat(folder_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) error = errno;
  }
  if (fd_ < 0) {
    temp_.clear();
    return Fail(error != 0 ? error : EEXIST);
  }
  return 0;
}

int AtomicFileWriter::Write(std::string_view data) {
  if (error_ != 0) return error_;
  if (fd_ < 0) return Fail(EBADF);
  flushed_ = false;
  // With 60 KiB waiting and a 10 KiB piece, the 70 KiB total is over the limit, so the buffer is
  // written out and the piece waits alone. A piece of 64 KiB or more goes straight to the file.
  if (buffer_.size() + data.size() <= kBufferBytes) {
    if (buffer_.capacity() < kBufferBytes) buffer_.reserve(kBufferBytes);
    buffer_.append(data);
    return 0;
  }
  if (const int error = WriteBuffer()) return Fail(error);
  if (data.size() >= kBufferBytes) {
    if (const int error = io::WriteFully(fd_, data, -1)) return Fail(error);
    return 0;
  }
  buffer_.append(data);
  return 0;
}

int AtomicFileWriter::Flush() {
  if (error_ != 0) return error_;
  if (fd_ < 0) return Fail(EBADF);
  int error = WriteBuffer();
  if (error == 0 && keepMode_) fchmod(fd_, mode_);
  if (error == 0) error = io::FlushFile(fd_);
  if (error != 0) return Fail(error);
  flushed_ = true;
  return 0;
}

int AtomicFileWriter::Commit() {
  if (!flushed_) {
    if (const int error = Flush()) return error;
  }
  // fd_ is closed before the rename and set to -1, so the descriptor is not closed a second time.
  int error = ::close(fd_) != 0 ? errno : 0;
  fd_ = -1;
  if (error == 0) error = io::Seams().Failure(Step::Rename);
  if (error == 0 && renameat(folder_, temp_.c_str(), folder_, name_.c_str()) != 0) error = errno;
  if (error != 0) return Fail(error);
  // Cleared so that the following Discard unlinks nothing under the name just renamed away.
  temp_.clear();
  // The rename itself is durable only once the folder is.
  fsync(folder_);
  Discard();
  return 0;
}

void AtomicFileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (folder_ >= 0) {
    if (!temp_.empty()) unlinkat(folder_, temp_.c_str(), 0);
    ::close(folder_);
  }
  folder_ = -1;
  temp_.clear();
  flushed_ = false;
  // Swapping with an empty string releases the buffer's memory, which clear alone would keep.
  std::string().swap(buffer_);
}

int AtomicFileWriter::Fail(int error) {
  Discard();
  error_ = error;
  return error;
}

int AtomicFileWriter::WriteBuffer() {
  const int error = io::WriteFully(fd_, buffer_, -1);
  // The buffer is emptied even when the write fails.
  buffer_.clear();
  return error;
}

}  // namespace files
