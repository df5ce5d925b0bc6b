// Lock files beside a file that programs on several machines write.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/files.h"

namespace files {

// Who holds a lock file: the machine and the process on it, and when it took the lock.
struct LockHolder {
  std::string machine;  // its host name; empty where the file names none
  int64_t process = 0;
  int64_t since = 0;  // seconds since 1970 by the holder's clock; 0 where unknown
  bool operator==(const LockHolder&) const = default;
};

// A lock file beside a file that programs on several machines write, made exclusively
// (O_CREAT | O_EXCL: atomic on local disks and on the servers of NFS v3 and later and of SMB),
// so that the programs that take it exclude one another on every folder they share, whatever
// the folder's byte-range locks do. It names its holder, and only its holder removes it.
class LockFile {
 public:
  LockFile() = default;
  ~LockFile() { Release(); }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Makes the lock file at `path`, naming this process. While another holds it, tries again
  // every few milliseconds for up to `waitMs`, running `whileWaiting` between tries. A lock file
  // left by a process of this machine that no longer runs is taken over at once; any other once
  // it has been left unchanged for longer than `staleMs`, by the clock of the folder's server.
  // Of programs that find one left behind at the same moment, one takes it. Returns 0,
  // EWOULDBLOCK when another still holds it then (Holder() names it), kNoLockFiles, or the
  // errno making it failed with.
  int Take(std::string_view path, int waitMs, int staleMs,
           const std::function<void()>& whileWaiting = {});
  // Removes the lock file, as long as it is still the one Take made.
  void Release();
  bool Held() const { return held_; }
  // Who holds the lock file Take waited for in vain, or who left the one it took over.
  const LockHolder& Holder() const { return holder_; }
  // Whether Take took over a lock file left behind.
  bool TookOver() const { return tookOver_; }

 private:
  std::string path_;
  FileStamp made_;  // of the lock file as Take made it
  bool held_ = false, tookOver_ = false;
  LockHolder holder_;
};


}  // namespace files
