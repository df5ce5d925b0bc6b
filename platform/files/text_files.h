// Text files and whole files: read bounded, appended a line at a time, written atomically.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

namespace files {

// Reads a whole regular file of at most `maxBytes` bytes, never blocking. Returns 0 or the
// errno: ENOENT, EISDIR, kNotRegularFile, EFBIG when the file is longer (data is then empty).
int ReadWholeFile(std::string_view path, int64_t maxBytes, std::string& data);
// The first `maxBytes` bytes of a regular file, all of a shorter one; what lies beyond is not
// read. Returns 0 or the errno as ReadWholeFile does.
int ReadFileStart(std::string_view path, int64_t maxBytes, std::string& data);
// Every line of the first `maxBytes` bytes of a regular text file, line ends (CR LF, LF or
// CR) dropped; what lies beyond is not read. Returns 0 or the errno as ReadWholeFile does.
int ReadTextLines(std::string_view path, int64_t maxBytes, std::vector<std::string>& lines);
// Every line of a text, line ends (CR LF, LF or CR) dropped.
void SplitLines(std::string_view text, std::vector<std::string>& lines);
// Appends the text followed by CR LF, creating the file; a failed append cuts the file back
// to the length it had. When cutting back fails too and the file is left longer than it was,
// `partLeft` (when given) is set: the file may now end in part of the line. Returns 0 or the
// errno.
int AppendLine(std::string_view path, std::string_view line, bool* partLeft = nullptr);
// Writes a whole file through a temporary file beside it (of a short name of its own, so that
// any name the folder takes can be written) renamed over the target, so that a failure leaves
// the old file as it was. Returns 0 or the errno.
int WriteAllAtomically(std::string_view path, std::string_view data);

// A whole file written piece by piece, as WriteAllAtomically writes it at once: the pieces go
// to a temporary file beside the target and Commit renames it over the target. Until then the
// target stays as it was; a failure, Discard or an end without Commit removes the temporary
// file. At most kBufferBytes of the pieces wait in memory, so a file of any length can be
// written.
class AtomicFileWriter {
 public:
  static constexpr size_t kBufferBytes = 64 * 1024;

  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Refuses what WriteAllAtomically refuses and creates the temporary file. Returns 0 or the
  // errno.
  int Open(std::string_view path);
  // Adds a piece. Returns 0, or the errno of the first failure, which every later call
  // returns as well.
  int Write(std::string_view data);
  // Writes what waits and flushes the file to the disk, so that a Commit right after has only
  // the rename left: a caller tells a failed write from a failed replacement. Returns 0 or the
  // errno.
  int Flush();
  // Writes what waits, flushes the file to the disk and renames it over the target. Returns 0
  // or the errno.
  int Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();

 private:
  int Fail(int error);
  int WriteBuffer();

  std::string buffer_;
  std::string temp_, name_;
  int folder_ = -1, fd_ = -1;
  int error_ = 0;
  bool keepMode_ = false;
  bool flushed_ = false;  // nothing written since the last Flush
  unsigned mode_ = 0;
};


}  // namespace files
