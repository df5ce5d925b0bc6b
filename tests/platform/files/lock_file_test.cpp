// The lock of a shared file: a lock file beside it, made exclusively and naming its holder, and
// a byte-range lock on the file; a lock left behind is taken over by the one desk that proved it
// so. Desks of their own processes are forked; desks of other machines are played through the
// files layer's seams.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/lock_file.h"
#include "platform/files/testing/file_faults.h"
#include "platform/files/text_files.h"
#include "tests/platform/files/folder_names.h"
#include "tests/support/test_env.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using files::AppendLock;
using files::LockHolder;
using files::testing::Step;
using files::testing::TakeOverStep;
using filestest::NamesIn;
using testfiles::ReadRaw;
using testfiles::WriteRaw;
using Names = std::vector<std::string>;

std::string ThisHost() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

int64_t Now() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  files::SplitLines(ReadRaw(path), lines);
  return lines;
}

// Sets the times of what stands at `path` (a link itself, not what it names) `seconds` from now.
void SetTime(const std::string& path, int seconds) {
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec += seconds;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The lock file of a desk of another machine, as the previous version writes it.
const std::string kOtherMachine = "otra-maquina\n4242\n1700000000\nb00t\n";
const LockHolder kOtherDesk{"otra-maquina", 4242, 1700000000};

// The byte-range lock desks of the previous version take on the shared file: one byte at 2^62.
bool LockAsThePreviousVersion(int fd) {
  struct flock range = {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(int64_t{1} << 62);
  range.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// A desk of its own process: it runs each command the test sends it (a character) and answers
// with another, until the test lets it go.
class Desk {
 public:
  explicit Desk(const std::function<char(char)>& run) {
    int toDesk[2], fromDesk[2];
    if (pipe(toDesk) != 0 || pipe(fromDesk) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(toDesk[1]);
      close(fromDesk[0]);
      char command;
      while (read(toDesk[0], &command, 1) == 1) {
        const char answer = run(command);
        if (write(fromDesk[1], &answer, 1) != 1) break;
      }
      _exit(0);
    }
    close(toDesk[0]);
    close(fromDesk[1]);
    to_ = toDesk[1];
    from_ = fromDesk[0];
  }
  ~Desk() {
    close(to_);
    close(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  char Ask(char command) {
    char answer = '?';
    if (write(to_, &command, 1) != 1 || read(from_, &answer, 1) != 1) return '?';
    return answer;
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

// One holder at a time: another desk (another AppendLock of the same process too) waits for it
// and is refused once its wait is over, told who holds it; it takes the lock as the holder lets
// go. The lock file names its desk as the previous version reads it, is readable by all
// whatever the umask, and goes with its holder, who removes only the one it made.
TEST(AppendLock, OneDeskHoldsItAtATimeAndTheOthersAreToldWho) {
  const std::string folder = testenv::NewFolder("lock");
  const std::string value = folder + "v.zbd", lock = value + ".lock";
  const int64_t before = Now();
  const mode_t umaskWas = umask(077);
  AppendLock first;
  EXPECT_FALSE(first.Confirm());
  ASSERT_EQ(first.Take(value, 0), 0);
  umask(umaskWas);
  EXPECT_EQ(first.Holding(), AppendLock::Holds::lockFileAndRange);
  EXPECT_FALSE(first.TookOver());
  EXPECT_TRUE(first.Confirm());
  EXPECT_EQ(ReadRaw(value), "");  // made, as its first write would
  struct stat st;
  ASSERT_EQ(stat(lock.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  const std::vector<std::string> lines = LinesOf(lock);
  ASSERT_EQ(lines.size(), 5u);  // machine, process, time, machine start; the process's start
  EXPECT_EQ(lines[0], ThisHost());
  EXPECT_EQ(lines[1], std::to_string(getpid()));
  EXPECT_GE(std::stoll(lines[2]), before);
  EXPECT_LE(std::stoll(lines[2]), Now());
  EXPECT_FALSE(lines[3].empty());
  EXPECT_GT(std::stoll(lines[4]), 0);

  AppendLock second;
  EXPECT_EQ(second.Take(value, 40), EWOULDBLOCK);
  EXPECT_FALSE(second.Confirm());
  EXPECT_EQ(second.Holder(), (LockHolder{ThisHost(), getpid(), std::stoll(lines[2])}));
  int waits = 0;
  EXPECT_EQ(second.Take(value, 60000, files::kLockStaleMs,
                        [&] {
                          ++waits;
                          first.Release();
                        }),
            0);
  EXPECT_EQ(waits, 1);
  EXPECT_FALSE(second.TookOver());
  EXPECT_FALSE(first.Confirm());
  EXPECT_EQ(second.Release(), 0);
  EXPECT_EQ(NamesIn(folder), Names{"v.zbd"});

  // Its lock file replaced, the holder is told so, and leaves the other's.
  ASSERT_EQ(first.Take(value, 0), 0);
  fs::remove(lock);
  WriteRaw(lock, kOtherMachine);
  EXPECT_FALSE(first.Confirm());
  EXPECT_EQ(first.Release(), 0);
  EXPECT_EQ(ReadRaw(lock), kOtherMachine);
}

// Desks of the previous version lock the shared file itself: while one does, Take waits and is
// refused, naming no desk, and leaves no lock file; while Take holds the lock, they are refused.
TEST(AppendLock, DesksOfThePreviousVersionAreHeldOffByTheByteRangeLock) {
  const std::string folder = testenv::NewFolder("lock-range");
  const std::string value = folder + "v.zbd";
  WriteRaw(value, "AAAA");
  int older = open(value.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_TRUE(LockAsThePreviousVersion(older));
  AppendLock lock;
  EXPECT_EQ(lock.Take(value, 30), EWOULDBLOCK);
  EXPECT_EQ(lock.Holder(), LockHolder{});
  EXPECT_EQ(NamesIn(folder), Names{"v.zbd"});
  // The older desk lets go while this one waits.
  EXPECT_EQ(lock.Take(value, 60000, files::kLockStaleMs,
                      [&] {
                        close(older);
                        older = -1;
                      }),
            0);
  const int again = open(value.c_str(), O_RDWR | O_CLOEXEC);
  EXPECT_FALSE(LockAsThePreviousVersion(again));
  close(again);
  EXPECT_EQ(lock.Release(), 0);
  EXPECT_EQ(ReadRaw(value), "AAAA");
}

// How the lock holds on a folder that refuses part of it: one that takes no new file holds by
// the byte-range lock alone, one that keeps no byte-range locks by the lock file alone, one that
// does neither holds nothing; any other refusal is said, and leaves nothing held.
TEST(AppendLock, AFolderThatRefusesPartOfTheLockIsToldApart) {
  const std::string folder = testenv::NewFolder("lock-refused");
  const std::string value = folder + "v.zbd";
  using Holds = AppendLock::Holds;
  struct Refusal {
    Step step;
    int errnum;
  };
  struct Case {
    std::vector<Refusal> refused;
    int waitMs;
    int result;
    Holds holds;
  };
  const Case cases[] = {
      {{}, 0, 0, Holds::lockFileAndRange},
      {{{Step::LockFile, EACCES}}, 0, 0, Holds::range},  // a folder we may only read
      {{{Step::LockFile, EROFS}}, 0, 0, Holds::range},
      {{{Step::LockFile, ENAMETOOLONG}}, 0, 0, Holds::range},
      {{{Step::Lock, ENOLCK}}, 0, 0, Holds::lockFile},  // NFS without its lock service
      {{{Step::Lock, EINVAL}}, 0, 0, Holds::lockFile},  // SMB without byte-range locks
      {{{Step::Lock, EOPNOTSUPP}}, 0, 0, Holds::lockFile},
      {{{Step::LockFile, EACCES}, {Step::Lock, ENOLCK}}, 0, 0, Holds::nothing},
      {{{Step::LockFile, EIO}}, 60000, EIO, Holds::nothing},
      {{{Step::LockFile, ENOSPC}}, 60000, ENOSPC, Holds::nothing},
      {{{Step::Lock, EIO}}, 60000, EIO, Holds::nothing},
      {{{Step::Lock, EAGAIN}}, 0, EWOULDBLOCK, Holds::nothing},  // held until the wait is over
      {{{Step::Lock, EACCES}}, 60000, 0, Holds::lockFileAndRange},  // let go before the next try
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.refused.size() << " refusals, result " << c.result);
    for (const Refusal& r : c.refused) files::testing::ArmFailure(r.step, r.errnum);
    AppendLock lock;
    EXPECT_EQ(lock.Take(value, c.waitMs), c.result);
    EXPECT_EQ(files::testing::FailuresFired(), static_cast<int>(c.refused.size()));
    EXPECT_EQ(lock.Holding(), c.holds);
    EXPECT_EQ(lock.Confirm(), c.result == 0);
    EXPECT_EQ(lock.Release(), 0);
    files::testing::ResetFailures();
    EXPECT_EQ(NamesIn(folder), Names{"v.zbd"});
  }
  AppendLock nowhere;
  EXPECT_EQ(nowhere.Take(folder + "missing/v.zbd", 0), ENOENT);
}

// A share's client may refuse the exclusive create of a lock file another desk made a moment
// before with another error than "exists" (a mount over SSH says EPERM one race in a few hundred,
// from its server's bare failure): the lock file standing there is another desk's lock, waited
// for as such, never a folder that takes no new file, whose desks would hold the byte-range lock
// alone, which such mounts keep to each machine.
TEST(AppendLock, ALockFileRefusedWhereAnotherDeskMadeItIsWaitedFor) {
  const std::string folder = testenv::NewFolder("lock-refused-there");
  const std::string value = folder + "v.zbd";
  AppendLock other;
  ASSERT_EQ(other.Take(value, 0), 0);
  for (const int errnum : {EPERM, EACCES, EIO}) {
    SCOPED_TRACE(errnum);
    files::testing::ArmFailure(Step::LockFile, errnum);
    AppendLock second;
    EXPECT_EQ(second.Take(value, 0), EWOULDBLOCK);
    EXPECT_EQ(second.Holding(), AppendLock::Holds::nothing);
    EXPECT_EQ(second.Holder().process, getpid());
    files::testing::ResetFailures();
  }
  EXPECT_EQ(other.Release(), 0);
  EXPECT_EQ(NamesIn(folder), Names{"v.zbd"});
}

// A lock file that is there is held, whatever can be read of it: one this desk may not read
// (another user's, made under a umask of 077), a link to nowhere, a folder at its name are held
// by an unnamed desk and age like any other. One left behind that cannot be removed (the folder)
// is told, naming the file to delete.
TEST(AppendLock, ALockFileThatIsThereIsHeldWhateverCanBeReadOfIt) {
  const std::string folder = testenv::NewFolder("lock-there");
  const std::string value = folder + "v.zbd", lock = value + ".lock";
  WriteRaw(value, "");
  struct Case {
    const char* what;
    std::function<void()> make;
    int agoSeconds;
    int result;
    LockHolder named;
  };
  const auto unreadable = [&] {
    WriteRaw(lock, kOtherMachine);
    files::testing::ArmFailure(Step::LockRead, EACCES);
  };
  const auto link = [&] { fs::create_symlink(folder + "nowhere", lock); };
  const auto otherDesk = [&] { WriteRaw(lock, kOtherMachine); };
  const Case cases[] = {
      {"unreadable, just made", unreadable, 0, EWOULDBLOCK, {}},
      {"unreadable, an hour ago", unreadable, 3600, 0, {}},
      {"a link to nowhere, just made", link, 0, EWOULDBLOCK, {}},
      {"a link to nowhere, an hour ago", link, 3600, 0, {}},
      {"a folder, just made", [&] { fs::create_directory(lock); }, 0, EWOULDBLOCK, {}},
      {"a folder, an hour ago", [&] { fs::create_directory(lock); }, 3600,
       files::kLockLeftBehind, {}},
      {"another machine's, just written", otherDesk, 0, EWOULDBLOCK, kOtherDesk},
      {"another machine's, an hour ago", otherDesk, 3600, 0, kOtherDesk},
      {"naming no one, an hour ago", [&] { WriteRaw(lock, ""); }, 3600, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    SetTime(lock, -c.agoSeconds);
    AppendLock taker;
    EXPECT_EQ(taker.Take(value, 0), c.result);
    EXPECT_EQ(taker.TookOver(), c.result == 0);
    if (c.result == 0) {
      EXPECT_EQ(taker.LeftBy(), c.named);
      EXPECT_EQ(LinesOf(lock).at(1), std::to_string(getpid()));
      EXPECT_EQ(taker.Release(), 0);
    } else if (c.result == EWOULDBLOCK) {
      EXPECT_EQ(taker.Holder(), c.named);
    } else {
      EXPECT_EQ(taker.LeftLockPath(), value + ".lock");
    }
    files::testing::ResetFailures();
    const Names left = c.result == 0 ? Names{"v.zbd"} : Names{"v.zbd", "v.zbd.lock"};
    EXPECT_EQ(NamesIn(folder), left);
    fs::remove_all(lock);
  }
}

// A lock file whose time is ahead of the folder's clock (copied from a backup with its times,
// written by a client whose clock runs ahead) ages from when this desk first found it unchanged,
// across Takes; a change to it makes it young again.
TEST(AppendLock, ALockAheadOfTheFoldersClockAgesFromWhenItWasFirstFound) {
  const std::string folder = testenv::NewFolder("lock-ahead");
  const std::string value = folder + "v.zbd", lock = value + ".lock";
  WriteRaw(lock, kOtherMachine);
  SetTime(lock, 3600);
  AppendLock taker;
  EXPECT_EQ(taker.Take(value, 0, 50), EWOULDBLOCK);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  WriteRaw(lock, kOtherMachine + "otra\n");
  SetTime(lock, 3600);
  EXPECT_EQ(taker.Take(value, 0, 50), EWOULDBLOCK);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(taker.Take(value, 0, 50), 0);
  EXPECT_TRUE(taker.TookOver());
  EXPECT_EQ(taker.LeftBy(), kOtherDesk);
  EXPECT_EQ(taker.Release(), 0);
  EXPECT_EQ(NamesIn(folder), Names{"v.zbd"});
}

// A desk's own lock file that it failed to remove is taken over at once by its next Take, which
// names the desk itself. A lock left behind that the folder will not let this desk remove (a
// folder with the sticky bit, one this user may not write) is told, naming the file to delete.
TEST(AppendLock, ALockLeftBehindIsTakenOverOrToldWhereItCannotBeRemoved) {
  const std::string folder = testenv::NewFolder("lock-own");
  const std::string value = folder + "v.zbd", lock = value + ".lock";
  AppendLock desk;
  ASSERT_EQ(desk.Take(value, 0), 0);
  const std::vector<std::string> lines = LinesOf(lock);
  const LockHolder itself{ThisHost(), getpid(), std::stoll(lines.at(2))};
  files::testing::ArmFailure(Step::LockRemoval, EACCES);
  EXPECT_EQ(desk.Release(), EACCES);
  EXPECT_EQ(LinesOf(lock), lines);
  EXPECT_EQ(desk.Take(value, 0), 0);
  EXPECT_TRUE(desk.TookOver());
  EXPECT_EQ(desk.LeftBy(), itself);

  // The desk's own again, and another machine's left an hour ago, where removals are refused.
  files::testing::ArmFailure(Step::LockRemoval, EACCES);
  EXPECT_EQ(desk.Release(), EACCES);
  const std::string own = ReadRaw(lock);
  for (const std::string& left : {own, kOtherMachine}) {
    SCOPED_TRACE(left);
    WriteRaw(lock, left);
    SetTime(lock, -3600);
    files::testing::ArmFailure(Step::LockRemoval, EPERM);
    EXPECT_EQ(desk.Take(value, 0), files::kLockLeftBehind);
    EXPECT_EQ(desk.LeftLockPath(), value + ".lock");
    EXPECT_FALSE(desk.Confirm());
    EXPECT_EQ(ReadRaw(lock), left);
    EXPECT_EQ(NamesIn(folder), (Names{"v.zbd", "v.zbd.lock"}));
  }
  files::testing::ResetFailures();
  fs::remove(lock);
}

// A desk lets its lock go though the folder answers an error for a moment as it looks at its lock
// file or removes it: it tries again, and no lock file stays. Where the error lasts, the lock
// file stays, and the desk's next Take takes it over at once as its own. A removal the folder
// refuses (rights) is not tried again.
TEST(AppendLock, ALockIsLetGoThoughTheFolderFailsForAMoment) {
  const std::string folder = testenv::NewFolder("lock-moment");
  const std::string value = folder + "v.zbd";
  struct Case {
    Step step;
    int errnum;
    int times;  // below 0: every time
    int result;
  };
  const Case cases[] = {
      {Step::LockRemoval, EIO, 1, 0},        {Step::LockRemoval, EIO, 2, 0},
      {Step::LockRemoval, ETIMEDOUT, 4, 0},  {Step::LockRead, EIO, 1, 0},
      {Step::LockRead, ENOTCONN, 4, 0},      {Step::LockRemoval, EIO, -1, EIO},
      {Step::LockRead, EIO, -1, EIO},        {Step::LockRemoval, EACCES, -1, EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.errnum << " " << c.times);
    AppendLock desk;
    ASSERT_EQ(desk.Take(value, 0), 0);
    files::testing::ArmFailures(c.step, c.errnum, c.times);
    EXPECT_EQ(desk.Release(), c.result);
    const int fired = files::testing::FailuresFired();
    files::testing::ResetFailures();
    // Every try failed where the failure lasts, but for the refusal, tried once.
    EXPECT_EQ(fired, c.errnum == EACCES ? 1 : c.times > 0 ? c.times : 5);
    if (c.result != 0) {
      EXPECT_EQ(NamesIn(folder), (Names{"v.zbd", "v.zbd.lock"}));
      EXPECT_EQ(desk.Take(value, 0), 0);
      EXPECT_TRUE(desk.TookOverItsOwn());
      EXPECT_EQ(desk.Release(), 0);
    }
    EXPECT_EQ(NamesIn(folder), Names{"v.zbd"});
  }
}

// Of the locks left behind that a desk takes over, only one this very process left (a removal
// of its own that failed, by any of its AppendLocks) is told as its own: a lock of another
// process of this machine (one gone, one given this process's number before it, one of another
// start of the machine) or of another machine is another desk's, whatever it names.
TEST(AppendLock, ALockThisProcessLeftIsToldApartFromAnotherDesks) {
  const std::string folder = testenv::NewFolder("lock-itself");
  const std::string value = folder + "v.zbd", lock = value + ".lock";
  AppendLock desk;
  ASSERT_EQ(desk.Take(value, 0), 0);
  const std::vector<std::string> lines = LinesOf(lock);
  ASSERT_EQ(lines.size(), 5u);
  ASSERT_EQ(desk.Release(), 0);
  const std::string thisProcess = lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n";
  const auto leftByARefusedRemoval = [&](AppendLock& holder) {
    ASSERT_EQ(holder.Take(value, 0), 0);
    files::testing::ArmFailure(Step::LockRemoval, EACCES);
    EXPECT_EQ(holder.Release(), EACCES);
    files::testing::ResetFailures();
  };
  const auto written = [&](const std::string& text, int agoSeconds) {
    return [&, text, agoSeconds] {
      WriteRaw(lock, text);
      SetTime(lock, -agoSeconds);
    };
  };
  struct Case {
    const char* what;
    std::function<void()> leave;
    bool own;
  };
  const Case cases[] = {
      {"its own, its removal refused", [&] { leftByARefusedRemoval(desk); }, true},
      {"its own, left by another AppendLock of it",
       [&] {
         AppendLock other;
         leftByARefusedRemoval(other);
       },
       true},
      {"of a process of this machine that is gone",
       written(ThisHost() + "\n999999999\n1700000000\n" + lines[3] + "\n", 0), false},
      {"of this process's number, of another start of it",
       written(thisProcess + lines[3] + "\n1" + lines[4] + "\n", 0), false},
      {"of this process's number, of the previous version", written(thisProcess + lines[3] + "\n", 0),
       false},
      {"of this process's number, of another start of the machine, an hour ago",
       written(thisProcess + "b00t\n" + lines[4] + "\n", 3600), false},
      {"another machine's, an hour ago", written(kOtherMachine, 3600), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.leave();
    AppendLock taker;
    EXPECT_EQ(taker.Take(value, 0), 0);
    EXPECT_TRUE(taker.TookOver());
    EXPECT_EQ(taker.TookOverItsOwn(), c.own);
    EXPECT_EQ(taker.Release(), 0);
    // A Take that finds nothing left behind takes over nothing of its own either.
    EXPECT_EQ(taker.Take(value, 0), 0);
    EXPECT_FALSE(taker.TookOver());
    EXPECT_FALSE(taker.TookOverItsOwn());
    EXPECT_EQ(taker.Release(), 0);
    EXPECT_EQ(NamesIn(folder), Names{"v.zbd"});
  }
}

// A lock file of a desk of this machine is taken over at once where its process is gone or its
// number now belongs to a process started after it, and never by age while its process runs.
TEST(AppendLock, ADeskOfThisMachineThatRunsIsNeverTakenOverByAge) {
  const std::string folder = testenv::NewFolder("lock-live");
  const std::string value = folder + "v.zbd", lock = value + ".lock";
  AppendLock held;
  Desk holder([&](char command) {
    if (command == 't') return held.Take(value, 0) == 0 ? 'y' : 'n';
    if (command == 'r') return held.Release() == 0 ? 'y' : 'n';
    return held.Confirm() ? 'y' : 'n';
  });
  ASSERT_EQ(holder.Ask('t'), 'y');
  SetTime(lock, -3600);  // holding for an hour
  const std::vector<std::string> lines = LinesOf(lock);
  ASSERT_EQ(lines.size(), 5u);
  AppendLock taker;
  EXPECT_EQ(taker.Take(value, 30), EWOULDBLOCK);
  EXPECT_EQ(taker.Holder(), (LockHolder{ThisHost(), holder.Pid(), std::stoll(lines[2])}));
  EXPECT_EQ(holder.Ask('c'), 'y');
  ASSERT_EQ(holder.Ask('r'), 'y');

  // Lock files naming the holder's process, which runs on as a process given a reused number
  // would; those it holds, an hour old.
  const std::string desk = lines[0] + "\n" + lines[1] + "\n";
  const std::string boot = "\n" + lines[3] + "\n";
  struct Case {
    const char* what;
    std::string text;
    int agoSeconds;
    int result;
  };
  const Case cases[] = {
      {"its own", desk + lines[2] + boot + lines[4] + "\n", 3600, EWOULDBLOCK},
      {"of a start that is not the process's", desk + lines[2] + boot + "1" + lines[4] + "\n", 0, 0},
      {"of the previous version, taken before the process started", desk + "1700000000" + boot, 0,
       0},
      {"of the previous version, taken since", desk + std::to_string(Now()) + boot, 3600,
       EWOULDBLOCK},
      {"of a process that is gone", ThisHost() + "\n999999999\n1700000000" + boot, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(lock, c.text);
    SetTime(lock, -c.agoSeconds);
    EXPECT_EQ(taker.Take(value, 0), c.result);
    EXPECT_EQ(taker.TookOver(), c.result == 0);
    EXPECT_EQ(taker.Release(), 0);
    fs::remove(lock);
  }
}

// The holder is named in printable text of bounded length, whatever its lock file holds: escape
// codes and binary bytes never reach a message as they are.
TEST(AppendLock, TheHolderIsNamedInPrintableTextOfBoundedLength) {
  const std::string folder = testenv::NewFolder("lock-names");
  const std::string value = folder + "v.zbd", lock = value + ".lock";
  std::string binary;
  for (int k = 0; k < 300; ++k) {
    const char c = static_cast<char>(k * 37 % 256);
    binary += c == '\n' || c == '\r' ? '\x01' : c;  // one line
  }
  struct Case {
    std::string text;
    std::string machine;  // "" where only its bounds are checked
    int64_t process;
  };
  const Case cases[] = {
      {"\x1b[2J\x1b]0;x\x07puesto\n12\x1b[0m\n1700000000\nb\n", "?[2J?]0;x?puesto", 0},
      {"ma\xC3\xB1" "ana\n7\n1\nb\n", "ma\xF1" "ana", 7},
      {binary + "\n4242\n1\nb\n", "", 4242},
      {"puesto\n-5\n99999999999999999999\nb\n", "puesto", 0},
  };
  for (const Case& c : cases) {
    WriteRaw(lock, c.text);
    AppendLock taker;
    ASSERT_EQ(taker.Take(value, 0), EWOULDBLOCK);
    const LockHolder& holder = taker.Holder();
    if (!c.machine.empty()) {
      EXPECT_EQ(holder.machine, c.machine);
    }
    EXPECT_LE(holder.machine.size(), 64u);
    for (const char ch : holder.machine) {
      const auto u = static_cast<unsigned char>(ch);
      EXPECT_TRUE(u >= 0x20 && u != 0x7F && u != 0x81 && u != 0x8D && u != 0x8F && u != 0x90 &&
                  u != 0x9D)
          << static_cast<int>(u);
    }
    EXPECT_EQ(holder.process, c.process);
    fs::remove(lock);
  }
}

// A desk of the race below: waits for the start, takes the lock, and while it holds it notes
// itself in the journal and finds itself alone there. Its exit status: 1 where it was not alone
// or no longer held the lock, 2 where it took over the lock left, 4 where it was refused.
int HoldOnceWhenStarted(const std::string& value, const std::string& journal, int start,
                        int desk, bool locksKept) {
  files::testing::AfterTakeOverStep(
      [](TakeOverStep) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
  if (!locksKept) files::testing::LocksExcludeNothing();
  char go;
  if (read(start, &go, 1) != 0) return 4;  // the test closes it to start every desk at once
  // The desks come a few milliseconds apart, each into a different step of the others'.
  std::this_thread::sleep_for(std::chrono::milliseconds(7 * desk));
  AppendLock lock;
  if (lock.Take(value, 60000) != 0) return 4;
  int status = lock.TookOver() ? 2 : 0;
  const int fd = open(journal.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (write(fd, "+", 1) != 1) status |= 4;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ifstream in(journal);
  const std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto holding = std::count(seen.begin(), seen.end(), '+') - std::count(seen.begin(), seen.end(), '-');
  if (holding != 1 || !lock.Confirm()) status |= 1;
  if (write(fd, "-", 1) != 1) status |= 4;
  close(fd);
  if (lock.Release() != 0) status |= 4;
  return status;
}

// Of the desks that find one lock left behind at the same moment, one takes it over and the
// others wait for it in turn: never two at once, on a folder that keeps locks and on one whose
// clients keep them to themselves, with a share's round trip between every two steps of a
// take-over. Nothing is left beside the lock.
TEST(AppendLock, OfTheDesksThatFindALockLeftBehindOneTakesIt) {
  const std::string folder = testenv::NewFolder("lock-race");
  const std::string value = folder + "v.zbd", lock = value + ".lock";
  const std::string journal = folder + "journal";
  constexpr int kDesks = 4, kTrials = 10;
  for (const bool locksKept : {true, false}) {
    for (int trial = 0; trial < kTrials; ++trial) {
      SCOPED_TRACE(testing::Message() << "locks kept " << locksKept << ", trial " << trial);
      WriteRaw(lock, kOtherMachine);
      SetTime(lock, -3600);
      WriteRaw(journal, "");
      int start[2];
      ASSERT_EQ(pipe(start), 0);
      std::vector<pid_t> desks;
      for (int d = 0; d < kDesks; ++d) {
        const pid_t pid = fork();
        if (pid == 0) {
          close(start[1]);
          _exit(HoldOnceWhenStarted(value, journal, start[0], d, locksKept));
        }
        desks.push_back(pid);
      }
      close(start[0]);
      close(start[1]);
      int tookOver = 0;
      for (const pid_t pid : desks) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "two holders at once";
        EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "refused";
        tookOver += (WEXITSTATUS(status) & 2) != 0;
      }
      EXPECT_EQ(tookOver, 1);
      std::string inTurn;
      for (int d = 0; d < kDesks; ++d) inTurn += "+-";
      EXPECT_EQ(ReadRaw(journal), inTurn);
      EXPECT_EQ(NamesIn(folder), (Names{"journal", "v.zbd"}));
    }
  }
}

// A desk killed at any step of a take-over leaves nothing that stays: the next desk takes the
// lock at once, and once it lets go the folder holds the shared file alone. A guard another
// machine left is removed once this desk has found it unchanged for the stale age.
TEST(AppendLock, NothingADeskKilledWhileItTakesOverLeavesStays) {
  const std::string folder = testenv::NewFolder("lock-killed");
  const std::string value = folder + "v.zbd", lock = value + ".lock";
  for (const TakeOverStep step : {TakeOverStep::FoundLeft, TakeOverStep::GuardMade,
                                  TakeOverStep::CheckedAgain, TakeOverStep::NativeLockHeld,
                                  TakeOverStep::Removed}) {
    SCOPED_TRACE(static_cast<int>(step));
    WriteRaw(lock, kOtherMachine);
    SetTime(lock, -3600);
    const pid_t killed = fork();
    if (killed == 0) {
      files::testing::AfterTakeOverStep([step](TakeOverStep now) {
        if (now == step) raise(SIGKILL);
      });
      AppendLock taker;
      taker.Take(value, 0);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_NE(NamesIn(folder), Names{"v.zbd"});
    AppendLock next;
    EXPECT_EQ(next.Take(value, 0), 0);
    EXPECT_EQ(next.Release(), 0);
    EXPECT_EQ(NamesIn(folder), Names{"v.zbd"});
  }
  WriteRaw(lock + ".rmlock", kOtherMachine);
  WriteRaw(lock, kOtherMachine);
  SetTime(lock, -3600);
  AppendLock next;
  EXPECT_EQ(next.Take(value, 60000, 50), 0);
  EXPECT_TRUE(next.TookOver());
  EXPECT_EQ(next.Release(), 0);
  EXPECT_EQ(NamesIn(folder), Names{"v.zbd"});
}

// A desk that works on with the lock past the stale age is never taken over where the folder
// keeps locks: its lock file's own lock shows it at work. Where every client keeps its locks to
// itself, its refreshes keep its lock file young; taken over all the same once it stopped for
// longer than the stale age, its next Confirm says so, and it leaves the taker's lock file.
TEST(AppendLock, ADeskThatHoldsTheLockIsNeverTakenOverWhileItWorks) {
  const std::string folder = testenv::NewFolder("lock-working");
  const std::string value = folder + "v.zbd", lock = value + ".lock";
  AppendLock held;
  Desk holder([&](char command) {
    if (command == 't') {
      files::testing::ActAsMachine("puesto-a");
      return held.Take(value, 0, 30) == 0 ? 'y' : 'n';  // refreshed every 10 ms of its hold
    }
    if (command == 'r') return held.Release() == 0 ? 'y' : 'n';
    if (command == 'w') std::this_thread::sleep_for(std::chrono::milliseconds(15));
    return held.Confirm() ? 'y' : 'n';
  });
  ASSERT_EQ(holder.Ask('t'), 'y');
  files::testing::ActAsMachine("puesto-b");
  SetTime(lock, -3600);
  AppendLock taker;
  EXPECT_EQ(taker.Take(value, 0), EWOULDBLOCK);
  EXPECT_EQ(taker.Holder().machine, "puesto-a");
  EXPECT_EQ(holder.Ask('c'), 'y');

  files::testing::LocksExcludeNothing();
  SetTime(lock, -3600);
  files::FileStamp aged, refreshed;
  ASSERT_TRUE(files::StampOf(lock, aged));
  EXPECT_EQ(holder.Ask('w'), 'y');
  ASSERT_TRUE(files::StampOf(lock, refreshed));
  EXPECT_GT(refreshed.modifiedNs, aged.modifiedNs + int64_t{3000} * 1000000000);
  EXPECT_EQ(taker.Take(value, 0), EWOULDBLOCK);

  SetTime(lock, -3600);  // stopped for an hour
  EXPECT_EQ(taker.Take(value, 0), 0);
  EXPECT_TRUE(taker.TookOver());
  EXPECT_EQ(taker.LeftBy().machine, "puesto-a");
  EXPECT_EQ(holder.Ask('c'), 'n');
  EXPECT_EQ(holder.Ask('r'), 'y');
  EXPECT_TRUE(taker.Confirm());
  EXPECT_EQ(LinesOf(lock).at(0), "puesto-b");
  EXPECT_EQ(taker.Release(), 0);
  files::testing::ResetFailures();
  EXPECT_EQ(NamesIn(folder), Names{"v.zbd"});
}

}  // namespace
