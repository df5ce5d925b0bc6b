#include "platform/files/record_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "platform/files/file_io.h"

namespace files {

int RecordFile::Open(std::string_view path, int recordLength) {
  Close();
  if (recordLength <= 0 || path.empty()) return EINVAL;
  path_ = io::OsPath(path);
  recordLength_ = recordLength;
  const int error = Attach(false);
  if (error != 0 && error != ENOENT) {
    path_.clear();
    recordLength_ = 0;
    return error;
  }
  open_ = true;
  return 0;
}

int RecordFile::Attach(bool create) const {
  if (fd_ >= 0) return 0;
  int error = 0;
  struct stat st;
  int fd = io::OpenRegularFile(path_, O_RDWR, error, st);
  int writeError = 0;
  if (fd < 0 && (error == EACCES || error == EROFS) && !create) {
    // A file we may only read still reads; writing it reports the refusal.
    writeError = error;
    fd = io::OpenRegularFile(path_, O_RDONLY, error, st);
  }
  if (fd < 0 && error == ENOENT && create) {
    if ((error = io::Seams().Failure(Step::Create)) != 0) return error;
    fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = errno;
    } else if ((error = io::ExamineOpenFile(fd, st)) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return error;
  fd_ = fd;
  writeError_ = writeError;
  io::Seams().Opened(fd, static_cast<int64_t>(st.st_size), false);
  return 0;
}

void RecordFile::Close() {
  DropReadAhead(true);
  if (fd_ >= 0) {
    io::Seams().Closing(fd_);
    ::close(fd_);
  }
  fd_ = -1;
  writeError_ = 0;
  open_ = false;
  path_.clear();
  recordLength_ = 0;
}

int64_t RecordFile::Length() const {
  if (!open_ || Attach(false) != 0) return 0;
  struct stat st;
  if (fstat(fd_, &st) != 0) return 0;
  return io::Seams().LengthSeen(fd_, static_cast<int64_t>(st.st_size), false);
}

bool RecordFile::Stamp(FileStamp& stamp) const {
  if (!open_ || Attach(false) != 0) return false;
  struct stat st;
  if (fstat(fd_, &st) != 0) return false;
  stamp = io::StampOfStat(st);
  return true;
}

int64_t RecordFile::RecordCount() const {
  return recordLength_ > 0 ? Length() / recordLength_ : 0;
}

namespace {

// Reads up to out.size() bytes at `at`; returns how many came.
// `error`, when given, learns the errno of a read that failed.
size_t ReadAt(int fd, std::string& out, off_t at, int* error = nullptr) {
  io::Seams().RecordBytesAsked(static_cast<int64_t>(out.size()));
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = pread(fd, out.data() + done, out.size() - done, at + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && error) *error = errno;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// How far a chunk of the bytes past a length answered is read at a time: a cell's worth or so
// first, where a file as a rule ends.
constexpr size_t kFirstLookPast = 512;
constexpr size_t kLookPast = size_t{64} << 10;
// How far past a length answered bytes are read at the most: past what other programs append
// while a client keeps a length from before.
constexpr int64_t kMostPast = int64_t{64} << 20;

// How many bytes the file holds past `length`, read until no byte comes.
int64_t BytesPast(int fd, int64_t length) {
  std::string chunk;
  int64_t past = 0;
  for (size_t size = kFirstLookPast; past < kMostPast; size = kLookPast) {
    chunk.resize(size);
    const size_t got = ReadAt(fd, chunk, static_cast<off_t>(length + past));
    past += static_cast<int64_t>(got);
    if (got < size) break;
  }
  return past;
}

}  // namespace

int64_t RecordFile::FreshLength() const {
  if (!open_ || Attach(false) != 0) return 0;
  // Forced to ask the server, where a client keeps a file's attributes for a while.
  const auto asked = [](int fd) -> int64_t {
    struct statx sx;
    if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &sx) == 0 &&
        (sx.stx_mask & STATX_SIZE) != 0)
      return static_cast<int64_t>(sx.stx_size);
    struct stat st;
    return fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  };
  int64_t length = io::Seams().LengthSeen(fd_, asked(fd_), true);
  // An opening made anew renews a client's view of the file where asking alone does not.
  int error = 0;
  struct stat st;
  if (const int fd = io::OpenRegularFile(path_, O_RDONLY, error, st); fd >= 0) {
    io::Seams().Opened(fd, static_cast<int64_t>(st.st_size), false);
    length = std::max(length, io::Seams().LengthSeen(fd, asked(fd), true));
    io::Seams().Closing(fd);
    ::close(fd);
  }
  return length + BytesPast(fd_, length);
}

// The thread that reads a record file's runs ahead, and the runs it holds: slots from `head`
// on, `filled` of them, in order, the last being read while `reading` is set. The thread alone
// touches that one; the file touches only ready ones, or any once no read is under way.
struct RecordFile::ReadAhead {
  struct Slot {
    int64_t first = 0;
    size_t done = 0;
    bool ready = false, failed = false;  // failed: no room for the run, which the file reads
    std::string run;
  };
  std::mutex mutex;
  std::condition_variable changed;
  bool quit = false, reading = false;
  int fd = -1;
  int recordLength = 0;
  RunsAhead runs;  // runs.first: the next run to read
  std::array<Slot, 4> slots;
  size_t head = 0, filled = 0;
  std::thread thread;  // started last, once the rest is in place

  ReadAhead() : thread([this] { Work(); }) {}
  ~ReadAhead() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      quit = true;
    }
    changed.notify_all();
    thread.join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  void Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [this] {
        return quit || (filled < slots.size() && runs.count > 0 && runs.first <= runs.last);
      });
      if (quit) return;
      Slot& slot = slots[(head + filled) % slots.size()];
      slot.first = runs.first;
      slot.ready = false;
      ++filled;
      reading = true;
      const int file = fd;
      const off_t at = static_cast<off_t>((runs.first - 1) * recordLength);
      const size_t bytes = static_cast<size_t>(runs.count * recordLength);
      runs.first += runs.stride;
      lock.unlock();
      // As GetRun reads it.
      slot.failed = false;
      try {
        slot.run.resize(bytes);
        slot.done = ReadAt(file, slot.run, at);
        std::fill(slot.run.begin() + static_cast<std::ptrdiff_t>(slot.done), slot.run.end(), '\0');
      } catch (const std::bad_alloc&) {
        slot.failed = true;
      }
      lock.lock();
      slot.ready = true;
      reading = false;
      changed.notify_all();
    }
  }

  // Drops every run; the caller holds `lock`.
  void Drop(std::unique_lock<std::mutex>& lock) {
    changed.wait(lock, [this] { return !reading; });
    head = filled = 0;
    runs = {};
  }
};

RecordFile::RecordFile() = default;
RecordFile::~RecordFile() { Close(); }

bool RecordFile::Get(int64_t n, std::string& out) const {
  out.assign(static_cast<size_t>(std::max(recordLength_, 0)), '\0');
  if (!open_ || n < 1 || Attach(false) != 0) return false;
  const size_t done = ReadAt(fd_, out, static_cast<off_t>((n - 1) * recordLength_));
  return done == out.size();
}

int64_t RecordFile::GetMany(int64_t first, int64_t maxCount, std::string& out) const {
  out.clear();
  if (!open_ || first < 1 || maxCount < 1 || Attach(false) != 0) return 0;
  // Only the records the file holds now are made room for, whatever count was asked.
  const int64_t available = RecordCount() - (first - 1);
  const int64_t count = std::min(maxCount, available);
  if (count <= 0) return 0;
  out.resize(static_cast<size_t>(count * recordLength_));
  const size_t done = ReadAt(fd_, out, static_cast<off_t>((first - 1) * recordLength_));
  out.resize(done - done % static_cast<size_t>(recordLength_));
  return static_cast<int64_t>(out.size()) / recordLength_;
}

int64_t RecordFile::GetRun(int64_t first, int64_t count, std::string& out) const {
  // A reader that reads run after run into one buffer keeps its size, so only what the file
  // did not fill is zeroed.
  out.resize(static_cast<size_t>(std::max<int64_t>(count, 0) * recordLength_));
  if (!open_ || first < 1 || count < 1 || Attach(false) != 0) {
    std::fill(out.begin(), out.end(), '\0');
    return 0;
  }
  const size_t done = ReadAt(fd_, out, static_cast<off_t>((first - 1) * recordLength_));
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), '\0');
  return static_cast<int64_t>(done) / recordLength_;
}

int64_t RecordFile::GetRunReadingAhead(int64_t first, int64_t count, std::string& out,
                                       const RunsAhead& next) {
  int64_t whole = -1;
  bool goesOn = false;
  if (ahead_) {
    std::unique_lock<std::mutex> lock(ahead_->mutex);
    ReadAhead& a = *ahead_;
    ReadAhead::Slot& slot = a.slots[a.head];
    if (a.filled > 0 && a.fd == fd_ && a.runs.count == count && slot.first == first) {
      a.changed.wait(lock, [&slot] { return slot.ready; });
      if (!slot.failed) {
        out.swap(slot.run);
        whole = static_cast<int64_t>(slot.done) / recordLength_;
      }
      a.head = (a.head + 1) % a.slots.size();
      --a.filled;
      goesOn = next.count == a.runs.count && next.stride == a.runs.stride &&
               next.first == first + a.runs.stride;
      if (goesOn) a.runs.last = next.last;
      a.changed.notify_all();
    }
    if (!goesOn) a.Drop(lock);
  }
  if (whole < 0) whole = GetRun(first, count, out);
  if (goesOn || !open_ || next.first < 1 || next.count < 1 || next.stride < 1 ||
      Attach(false) != 0)
    return whole;
  if (!ahead_) {
    // Without a thread of its own the file is read when asked.
    try {
      ahead_ = std::make_unique<ReadAhead>();
    } catch (const std::system_error&) {
      return whole;
    }
  }
  {
    const std::lock_guard<std::mutex> lock(ahead_->mutex);
    ahead_->fd = fd_;
    ahead_->recordLength = recordLength_;
    ahead_->runs = next;
  }
  ahead_->changed.notify_all();
  return whole;
}

void RecordFile::DropReadAhead(bool stop) {
  if (!ahead_) return;
  if (stop) {
    ahead_.reset();
    return;
  }
  std::unique_lock<std::mutex> lock(ahead_->mutex);
  ahead_->Drop(lock);
}

int RecordFile::Put(int64_t n, std::string_view data) {
  DropReadAhead(false);
  if (!open_) return EBADF;
  if (n < 1) return EINVAL;
  if (const int error = Attach(true); error != 0) return error;
  if (writeError_ != 0) return writeError_;
  std::string record(data.substr(0, static_cast<size_t>(recordLength_)));
  record.resize(static_cast<size_t>(recordLength_), '\0');
  return io::WriteFully(fd_, record, static_cast<off_t>((n - 1) * recordLength_));
}

int RecordFile::WriteAt(int64_t offset, std::string_view bytes) {
  DropReadAhead(false);
  if (!open_) return EBADF;
  if (offset < 0) return EINVAL;
  if (const int error = ReadyToWrite(); error != 0) return error;
  io::Seams().BeforeEndWrite(false);
  return io::WriteFully(fd_, bytes, static_cast<off_t>(offset));
}

int RecordFile::Append(std::string_view data) {
  if (!open_) return EBADF;
  const int64_t before = Length();
  const int error = Put(before / recordLength_ + 1, data);
  // A record half written would be overwritten by the next append, but a reader that opens
  // the file in between would count it; the file goes back to what it was.
  if (error != 0 && fd_ >= 0 && Length() > before) Truncate(before);
  return error;
}

int RecordFile::Truncate(int64_t bytes) {
  DropReadAhead(false);
  if (!open_) return EBADF;
  if (bytes < 0) return EINVAL;
  if (const int error = Attach(false); error != 0) return error == ENOENT && bytes == 0 ? 0 : error;
  if (writeError_ != 0) return writeError_;
  return io::TruncateFile(fd_, bytes);
}

int RecordFile::AppendWhole(std::string_view records, bool* partLeft) {
  DropReadAhead(false);
  if (partLeft) *partLeft = false;
  if (!open_) return EBADF;
  const size_t whole = records.size() - records.size() % static_cast<size_t>(recordLength_);
  if (whole == 0) return 0;
  if (const int error = Attach(true); error != 0) return error;
  if (writeError_ != 0) return writeError_;
  const int64_t before = Length();
  io::Seams().BeforeEndWrite(true);
  int error = io::WriteFully(fd_, records.substr(0, whole),
                         static_cast<off_t>(before / recordLength_ * recordLength_));
  if (error == 0) error = io::FlushFile(fd_);
  if (error != 0 && io::TruncateFile(fd_, before) != 0 && partLeft) *partLeft = Length() != before;
  return error;
}

int RecordFile::ReadyToWrite() {
  if (!open_) return EBADF;
  if (const int error = Attach(true); error != 0) return error;
  return writeError_;
}

namespace {

// How far from the file's length before an append its bytes are looked for: past what other
// programs appending at the same moment write.
constexpr int64_t kLandingReach = int64_t{4} << 20;

// Opens the file anew for appending from its open: a client of a shared folder places the
// writes of such an opening where the file ends, not where it last saw it end. Returns the
// descriptor, or -1 with `error` set.
int OpenForAppending(const std::string& path, int& error) {
  struct stat st;
  const int fd = io::OpenRegularFile(path, O_WRONLY | O_APPEND, error, st);
  if (fd >= 0) io::Seams().Opened(fd, static_cast<int64_t>(st.st_size), true);
  return fd;
}

// The bytes of the file from `at` on, as many as `out` holds, read from the file rather than
// from what the system kept of it; false when fewer came.
bool ReadFromTheFile(int fd, int64_t at, std::string& out) {
  posix_fadvise(fd, static_cast<off_t>(at), static_cast<off_t>(out.size()), POSIX_FADV_DONTNEED);
  const size_t wanted = out.size();
  const size_t done = ReadAt(fd, out, static_cast<off_t>(at));
  out.resize(done);
  return done == wanted;
}

}  // namespace

int RecordFile::AppendAtEnd(std::string_view bytes, EndAppend& landing, bool cutBackAlone) {
  DropReadAhead(false);
  landing = {};
  if (!open_) return EBADF;
  if (bytes.empty()) return 0;
  if (const int error = ReadyToWrite(); error != 0) return error;
  // They land here or further on.
  const int64_t from = FreshLength();
  int error = 0;
  const int fd = OpenForAppending(path_, error);
  if (fd < 0) return error;
  io::Seams().BeforeEndWrite(true);
  size_t done = 0;
  error = io::WriteFully(fd, bytes, -1, &done);
  landing.whole = done == bytes.size();
  if (error == 0) error = io::FlushFile(fd);
  io::Seams().Closing(fd);
  ::close(fd);
  if (done == 0) return error;

  // Where the bytes written are, among those from the length before the write to the end.
  const std::string_view written = bytes.substr(0, done);
  const int64_t end = FreshLength();
  std::string stretch(static_cast<size_t>(std::clamp<int64_t>(end - from, 0, kLandingReach)), '\0');
  ReadFromTheFile(fd_, from, stretch);
  const size_t found = stretch.find(written);
  for (size_t at = found; at != std::string::npos; at = stretch.find(written, at + 1))
    ++landing.copies;
  landing.at = landing.copies == 1 ? from + static_cast<int64_t>(found)
                                   : end - static_cast<int64_t>(written.size());
  io::Seams().BeforeAppendReadBack(landing.at, static_cast<int64_t>(written.size()));
  std::string landed(written.size(), '\0');
  const bool there = landing.copies == 1 && ReadFromTheFile(fd_, landing.at, landed) &&
                     landed == written;
  if (error != 0) {
    // Cut back only while they end the file: what follows them is another program's.
    const bool cutBack = cutBackAlone && there &&
                         FreshLength() == landing.at + static_cast<int64_t>(written.size()) &&
                         io::TruncateFile(fd_, landing.at) == 0;
    landing.partLeft = !cutBack;
    return error;
  }
  landing.readBack = there;
  return 0;
}

int64_t RecordFile::SettledLength(int looks, int intervalMs,
                                  const std::function<void()>& whileWaiting,
                                  bool& partStays) const {
  partStays = false;
  int64_t length = Length();
  for (int look = 2; look <= looks && recordLength_ > 0 && length % recordLength_ != 0; ++look) {
    io::Seams().PauseBeforeLengthLook(intervalMs);
    if (whileWaiting) whileWaiting();
    io::Seams().BetweenLengthLooks();
    // A part that moves must be seen moving, where a client would keep the length it saw.
    const int64_t now = FreshLength();
    partStays = now == length;
    length = now;
  }
  if (partStays) io::Seams().PartOfARecordStays();
  return length;
}

int RecordFile::ReadFresh(int64_t offset, int64_t most, std::string& out) const {
  out.clear();
  if (!open_ || offset < 0 || most < 1) return 0;
  if (const int error = Attach(false); error != 0) return error == ENOENT ? 0 : error;
  if (const int error = io::Seams().Failure(Step::Read); error != 0) return error;
  posix_fadvise(fd_, static_cast<off_t>(offset), 0, POSIX_FADV_DONTNEED);
  std::string piece;
  for (size_t chunk = kFirstLookPast; static_cast<int64_t>(out.size()) < most; chunk = kLookPast) {
    piece.resize(static_cast<size_t>(
        std::min<int64_t>(static_cast<int64_t>(chunk), most - static_cast<int64_t>(out.size()))));
    int error = 0;
    const size_t got =
        ReadAt(fd_, piece, static_cast<off_t>(offset + static_cast<int64_t>(out.size())), &error);
    out.append(piece, 0, got);
    if (error != 0) return error;
    if (got < piece.size()) break;
  }
  return 0;
}

int RecordFile::Flush() {
  if (!open_) return EBADF;
  return fd_ >= 0 ? io::FlushFile(fd_) : 0;
}

namespace testing {

int RunsReadAhead(const RecordFile& file) {
  if (!file.ahead_) return 0;
  RecordFile::ReadAhead& a = *file.ahead_;
  std::unique_lock<std::mutex> lock(a.mutex);
  a.changed.wait(lock, [&a] {
    return !a.reading &&
           (a.filled == a.slots.size() || a.runs.count <= 0 || a.runs.first > a.runs.last);
  });
  return static_cast<int>(a.filled);
}

}  // namespace testing
}  // namespace files
