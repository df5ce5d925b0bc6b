#include "platform/files/testing/file_faults.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/files/file_io.h"

namespace files::testing {
namespace {

// Runs a test's hook once, taking it away first, so that what it does runs it no more.
void RunOnce(std::function<void()>& hook) {
  if (!hook) return;
  const std::function<void()> run = std::move(hook);
  hook = nullptr;
  run();
}

class FaultSeams final : public FileSeams {
 public:
  // Each step armed at most once, disarmed once it has fired as many times as it was armed for.
  struct Armed {
    bool armed = false;
    int errnum = 0;
    int64_t afterBytes = 0;  // for a write: how many bytes go before it fails
    int times = 1;           // how many more times it fails; below 0, until the reset
  };
  std::array<Armed, kStepCount> armed;
  int fired = 0;
  int appendPauseUs = 0;
  std::function<void(int64_t at, int64_t bytes)> beforeAppendReadBack;
  std::function<void()> betweenLengthLooks;
  std::function<void()> beforeNextEndWrite;
  std::function<void()> partOfARecordStays;
  bool locksExcludeNothing = false;
  bool exclusiveCreateNotHonoured = false;
  bool lookWithoutPausing = false;
  // The split of an append at the end: asked for (`splitNext`, once; `splitPage`, for every one),
  // and the one under way, with the bytes it wrote and the pieces done.
  std::vector<int64_t> splitEnds;
  std::function<void(size_t)> splitBetween;
  bool splitNext = false, splitting = false, inSplitHook = false;
  int64_t splitPage = 0;
  int splitPauseUs = 0;
  int64_t splitFrom = 0, splitDone = 0;
  size_t splitPieces = 0;
  int64_t appendOpenedAt = 0;  // the length the last opening for appending saw
  // The openings of record files, by descriptor: the length each saw last and whether it was
  // opened for appending; kept whatever the mode, so that files open when a test turns it on
  // keep theirs. Touched from the processes' threads that open files.
  struct Opening {
    int64_t seen = 0;
    bool appending = false;
  };
  std::mutex openingsMutex;
  std::unordered_map<int, Opening> openings;
  std::atomic<bool> keepsLengthsSeen{false};
  std::atomic<int64_t> lengthFromBefore{-1};  // the length answered, -1 for none
  dev_t answeredDevice = 0;                    // of the file it is answered for
  ino_t answeredInode = 0;
  std::function<void(TakeOverStep)> afterTakeOverStep;
  std::string machineName;
  // Counted from the read-ahead threads of record files too.
  std::atomic<int64_t> wholeFileReads{0};
  std::atomic<int64_t> recordBytesAsked{0};

  void Reset() {
    armed.fill(Armed{});
    fired = 0;
    appendPauseUs = 0;
    beforeAppendReadBack = nullptr;
    betweenLengthLooks = nullptr;
    beforeNextEndWrite = nullptr;
    partOfARecordStays = nullptr;
    locksExcludeNothing = false;
    exclusiveCreateNotHonoured = false;
    lookWithoutPausing = false;
    splitEnds.clear();
    splitBetween = nullptr;
    splitNext = splitting = inSplitHook = false;
    splitPage = 0;
    splitPauseUs = 0;
    keepsLengthsSeen = false;
    lengthFromBefore = -1;
    afterTakeOverStep = nullptr;
    machineName.clear();
  }

  // Where the piece of the append under way that is being written ends, in its bytes.
  int64_t SplitEnd() const {
    if (splitPage > 0) return ((splitFrom + splitDone) / splitPage + 1) * splitPage - splitFrom;
    return splitPieces < splitEnds.size() ? splitEnds[splitPieces] : INT64_MAX;
  }
  bool Splits() const { return splitting && !inSplitHook; }
  int Failure(Step step) override {
    if (step == Step::Flush && !inSplitHook) splitting = false;
    Armed& a = armed[static_cast<size_t>(step)];
    if (!a.armed) return 0;
    if (a.times > 0) --a.times;
    a.armed = a.times != 0;
    ++fired;
    return a.errnum;
  }
  int WriteFailure(size_t& bytes) override {
    if (Splits() && SplitEnd() > splitDone)
      bytes = std::min<size_t>(bytes, static_cast<size_t>(SplitEnd() - splitDone));
    const Armed& a = armed[static_cast<size_t>(Step::Write)];
    if (!a.armed) return 0;
    if (a.afterBytes <= 0) return Failure(Step::Write);
    bytes = std::min<size_t>(bytes, static_cast<size_t>(a.afterBytes));
    return 0;
  }
  void Wrote(size_t bytes) override {
    Armed& a = armed[static_cast<size_t>(Step::Write)];
    if (a.armed) a.afterBytes -= static_cast<int64_t>(bytes);
    if (!Splits()) return;
    const int64_t end = SplitEnd();
    splitDone += static_cast<int64_t>(bytes);
    if (splitDone < end) return;
    if (splitPage > 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(splitPauseUs));
      return;
    }
    // A hook's own writes go whole.
    inSplitHook = true;
    const std::function<void(size_t)> between = splitBetween;
    const size_t piece = splitPieces++;
    if (splitPieces == splitEnds.size()) splitting = false;
    if (between) between(piece);
    inSplitHook = false;
  }
  void BeforeEndWrite(bool append) override {
    lengthFromBefore = -1;
    if (!inSplitHook) {
      splitting = append && (splitNext || splitPage > 0);
      if (splitting) {
        splitNext = false;
        splitFrom = appendOpenedAt;
        splitDone = 0;
        splitPieces = 0;
      }
    }
    if (append && appendPauseUs > 0)
      std::this_thread::sleep_for(std::chrono::microseconds(appendPauseUs));
    RunOnce(beforeNextEndWrite);
  }
  void BeforeAppendReadBack(int64_t at, int64_t bytes) override {
    if (beforeAppendReadBack) beforeAppendReadBack(at, bytes);
  }
  void PauseBeforeLengthLook(int ms) override {
    if (!lookWithoutPausing) FileSeams::PauseBeforeLengthLook(ms);
  }
  void BetweenLengthLooks() override {
    if (betweenLengthLooks) betweenLengthLooks();
  }
  void PartOfARecordStays() override { RunOnce(partOfARecordStays); }
  bool LocksExcludeNothing() override { return locksExcludeNothing; }
  bool ExclusiveCreates() override { return !exclusiveCreateNotHonoured; }
  void Opened(int fd, int64_t length, bool appending) override {
    if (appending) appendOpenedAt = length;
    const std::lock_guard<std::mutex> lock(openingsMutex);
    openings[fd] = {length, appending};
  }
  void Closing(int fd) override {
    const std::lock_guard<std::mutex> lock(openingsMutex);
    openings.erase(fd);
  }
  int64_t LengthSeen(int fd, int64_t length, bool asked) override {
    struct stat st;
    if (const int64_t answered = lengthFromBefore; answered >= 0 && length > answered &&
                                                   fstat(fd, &st) == 0 &&
                                                   st.st_dev == answeredDevice &&
                                                   st.st_ino == answeredInode)
      length = answered;
    const std::lock_guard<std::mutex> lock(openingsMutex);
    const auto opening = openings.find(fd);
    if (!keepsLengthsSeen || opening == openings.end()) return length;
    if (asked) opening->second.seen = length;
    return opening->second.seen;
  }
  int64_t EndWriteAt(int fd, size_t bytes) override {
    const std::lock_guard<std::mutex> lock(openingsMutex);
    const auto opening = openings.find(fd);
    if (!keepsLengthsSeen || opening == openings.end()) return -1;
    // The client takes the file to end after what it wrote, wherever that went.
    const int64_t at = opening->second.appending ? -1 : opening->second.seen;
    opening->second.seen += static_cast<int64_t>(bytes);
    return at;
  }
  void AfterTakeOverStep(TakeOverStep step) override {
    if (afterTakeOverStep) afterTakeOverStep(step);
  }
  std::string MachineName() override { return machineName; }
  void RecordBytesAsked(int64_t bytes) override { recordBytesAsked += bytes; }
  void WholeFileRead() override { ++wholeFileReads; }
};

// Installed as the process starts, before any file is read, so that the counts count every read.
FaultSeams& Faults() {
  static FaultSeams faults;
  return faults;
}
[[maybe_unused]] const bool installed = [] {
  InstallFileSeams(&Faults());
  return true;
}();

}  // namespace

void ArmFailure(Step step, int errnum, int64_t afterBytes) {
  Faults().armed[static_cast<size_t>(step)] =
      FaultSeams::Armed{true, errnum, std::max<int64_t>(afterBytes, 0)};
}

void ArmFailures(Step step, int errnum, int times) {
  if (times == 0) return;
  Faults().armed[static_cast<size_t>(step)] = FaultSeams::Armed{true, errnum, 0, times};
}

void ResetFailures() { Faults().Reset(); }

int FailuresFired() { return Faults().fired; }

void PauseBeforeAppendWrites(int microseconds) {
  Faults().appendPauseUs = std::max(microseconds, 0);
}

void BeforeNextEndWrite(std::function<void()> hook) {
  Faults().beforeNextEndWrite = std::move(hook);
}

void SplitNextAppend(std::vector<int64_t> ends, std::function<void(size_t piece)> between) {
  FaultSeams& f = Faults();
  f.splitEnds = std::move(ends);
  f.splitBetween = std::move(between);
  f.splitNext = true;
}

void SplitAppendsAtPages(int64_t page, int pauseUs) {
  Faults().splitPage = std::max<int64_t>(page, 0);
  Faults().splitPauseUs = std::max(pauseUs, 0);
}

void LocksExcludeNothing() { Faults().locksExcludeNothing = true; }

void ExclusiveCreateNotHonoured() { Faults().exclusiveCreateNotHonoured = true; }

void LookWithoutPausing() { Faults().lookWithoutPausing = true; }

void KeepsLengthsSeen() { Faults().keepsLengthsSeen = true; }
void AnswerLengthFromBefore(const std::string& path, int64_t length) {
  struct stat st;
  if (stat(io::OsPath(path).c_str(), &st) != 0) return;
  Faults().answeredDevice = st.st_dev;
  Faults().answeredInode = st.st_ino;
  Faults().lengthFromBefore = length;
}

void OnceAPartStays(std::function<void()> hook) {
  Faults().partOfARecordStays = std::move(hook);
}

void AfterTakeOverStep(std::function<void(TakeOverStep)> hook) {
  Faults().afterTakeOverStep = std::move(hook);
}

void ActAsMachine(std::string name) { Faults().machineName = std::move(name); }

void BeforeAppendReadBack(std::function<void(int64_t at, int64_t bytes)> hook) {
  Faults().beforeAppendReadBack = std::move(hook);
}

void BetweenLengthLooks(std::function<void()> hook) {
  Faults().betweenLengthLooks = std::move(hook);
}

int64_t WholeFileReads() { return Faults().wholeFileReads.load(); }

int64_t RecordBytesRead() { return Faults().recordBytesAsked.load(); }

}  // namespace files::testing
