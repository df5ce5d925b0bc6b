// What the units of the files layer share below their interfaces: names as the system knows
// them, opening regular files without blocking, whole reads and writes, and the seams. For the
// files layer's own sources only.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/regular_file.h"
#include "platform/files/seams.h"

namespace files::io {

// The seams installed, or the defaults.
FileSeams& Seams();

// A path with "\" made "/".
std::string WithSlashes(std::string_view path);
// The name the operating system knows: "/" separators, the system's own bytes.
std::string OsPath(std::string_view path);

FileStamp StampOfStat(const struct stat& st);

// 0 when the path names a regular file (links followed), else the errno, EISDIR or
// kNotRegularFile; nothing is opened.
int ExamineRegularFile(const std::string& osPath, struct stat& st);
// The same check on an open file, which may have been swapped since the path was examined.
int ExamineOpenFile(int fd, struct stat& st);
// Opens a regular file without ever blocking on it. Returns the descriptor, or -1 with `error`
// set.
int OpenRegularFile(const std::string& osPath, int flags, int& error, struct stat& st);
// Reads at most `limit` bytes from the start of an open file `expected` bytes long.
int ReadAtMost(int fd, int64_t limit, int64_t expected, std::string& data);

// Writes all of `data` at `at`, or with `at` -1 at the descriptor's offset (the file's end when
// it is open for appending). `written`, when given, learns how many bytes went.
int WriteFully(int fd, std::string_view data, off_t at, size_t* written = nullptr);
int FlushFile(int fd);
int TruncateFile(int fd, int64_t bytes);

}  // namespace files::io
