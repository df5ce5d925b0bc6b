// The lock file of a shared file as a capture finds it, any bytes in any state: the first byte
// of the input says how it is found, the rest is what it holds. A Take that may not wait never
// crashes or hangs, names any holder in printable text of bounded length, and either leaves the
// lock as it found it (held, or left behind where the folder refuses its removal) or takes it
// over and leaves nothing once it lets go.
//   bits 0-1  its time: just now, an hour ago, an hour ahead of the clock, a day ago
//   bit 2     this desk may not read it
//   bit 3     its first line names this machine and its fourth this start of it
//   bit 4     a link to nowhere stands at its name instead
//   bit 5     the folder refuses its removal
//   bits 6-7  its permissions: rw-r--r--, none, rw-------, rwxrwxrwx
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/database_fuzz.h"
#include "platform/files/lock_file.h"
#include "platform/files/testing/file_faults.h"
#include "platform/files/text_files.h"

namespace {

std::string ThisMachine() {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  return host;
}

std::string BootId() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  return id;
}

// The lines of `bytes` with the first naming this machine and the fourth this start of it.
std::string NamingThisMachine(const std::string& bytes) {
  std::vector<std::string> lines;
  files::SplitLines(bytes, lines);
  lines.resize(std::max<size_t>(lines.size(), 4));
  lines[0] = ThisMachine();
  lines[3] = BootId();
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool Printable(const files::LockHolder& holder) {
  if (holder.machine.size() > 64) return false;
  for (const char c : holder.machine) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D)
      return false;
  }
  return holder.process >= 0 && holder.since >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string folder = DatabaseFuzzFolder("Bloqueo");
  const std::string value = folder + "Bloqueo.zbd", lock = value + ".lock";
  const uint8_t how = size > 0 ? data[0] : 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                          size > 0 ? size - 1 : 0);
  const bool link = (how & 16) != 0;
  const std::string content = (how & 8) != 0 ? NamingThisMachine(bytes) : bytes;
  if (link) {
    fs::create_symlink(folder + "nowhere", lock);
  } else {
    WriteFuzzFile(lock, content);
    const mode_t modes[] = {0644, 0, 0600, 0777};
    chmod(lock.c_str(), modes[how >> 6]);
  }
  const int ago[] = {0, 3600, -3600, 86400};
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= ago[how & 3];
  times[1] = times[0];
  utimensat(AT_FDCWD, lock.c_str(), times, AT_SYMLINK_NOFOLLOW);
  if ((how & 4) != 0) files::testing::ArmFailure(files::testing::Step::LockRead, EACCES);
  if ((how & 32) != 0) files::testing::ArmFailure(files::testing::Step::LockRemoval, EPERM);

  files::AppendLock taker;
  const int result = taker.Take(value, 0);
  files::testing::ResetFailures();
  const bool asFound =
      link ? fs::is_symlink(lock) : (fs::exists(lock) && [&] {
        std::string left;
        return files::ReadWholeFile(lock, 1 << 20, left) == 0 && left == content;
      }());
  if (!Printable(taker.Holder()) || !Printable(taker.LeftBy())) __builtin_trap();
  // Another machine's, or one naming none: held while young, left behind once old.
  std::vector<std::string> lines;
  files::SplitLines(content, lines);
  if (link || lines.empty() || lines[0] != ThisMachine()) {
    const bool old = (how & 3) == 1 || (how & 3) == 3;
    const int expected = !old ? EWOULDBLOCK : (how & 32) != 0 ? files::kLockLeftBehind : 0;
    if (result != expected) __builtin_trap();
  }
  if (result == 0) {
    if (!taker.TookOver() || !taker.Confirm() || taker.Release() != 0) __builtin_trap();
    if (fs::exists(fs::symlink_status(lock))) __builtin_trap();
  } else if (result == EWOULDBLOCK || (result == files::kLockLeftBehind && (how & 32) != 0)) {
    if (!asFound) __builtin_trap();
    if (result == files::kLockLeftBehind && taker.LeftLockPath() != lock) __builtin_trap();
  } else {
    __builtin_trap();
  }
  if (fs::exists(fs::symlink_status(lock + ".rmlock"))) __builtin_trap();
  fs::remove(lock);
  fs::remove(value);
  return 0;
}
