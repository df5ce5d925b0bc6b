#include "platform/files/testing/file_faults.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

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
  // Each step armed at most once, disarmed when it fires.
  struct Armed {
    bool armed = false;
    int errnum = 0;
    int64_t afterBytes = 0;  // for a write: how many bytes go before it fails
  };
  std::array<Armed, kStepCount> armed;
  int fired = 0;
  int appendPauseUs = 0;
  std::function<void(int64_t at, int64_t bytes)> beforeAppendReadBack;
  std::function<void()> betweenLengthLooks;
  std::function<void()> beforeNextEndWrite;
  std::function<void(TakeOverStep)> afterTakeOverStep;
  bool locksExcludeNothing = false;
  std::string machineName;
  bool appendsAtLengthSeen = false;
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
    afterTakeOverStep = nullptr;
    locksExcludeNothing = false;
    machineName.clear();
    appendsAtLengthSeen = false;
  }

  int Failure(Step step) override {
    Armed& a = armed[static_cast<size_t>(step)];
    if (!a.armed) return 0;
    a.armed = false;
    ++fired;
    return a.errnum;
  }
  int WriteFailure(size_t& bytes) override {
    const Armed& a = armed[static_cast<size_t>(Step::Write)];
    if (!a.armed) return 0;
    if (a.afterBytes <= 0) return Failure(Step::Write);
    bytes = std::min<size_t>(bytes, static_cast<size_t>(a.afterBytes));
    return 0;
  }
  void Wrote(size_t bytes) override {
    Armed& a = armed[static_cast<size_t>(Step::Write)];
    if (a.armed) a.afterBytes -= static_cast<int64_t>(bytes);
  }
  void BeforeEndWrite(bool append) override {
    if (append && appendPauseUs > 0)
      std::this_thread::sleep_for(std::chrono::microseconds(appendPauseUs));
    RunOnce(beforeNextEndWrite);
  }
  void BeforeAppendReadBack(int64_t at, int64_t bytes) override {
    if (beforeAppendReadBack) beforeAppendReadBack(at, bytes);
  }
  void BetweenLengthLooks() override {
    if (betweenLengthLooks) betweenLengthLooks();
  }
  void AfterTakeOverStep(TakeOverStep step) override {
    if (afterTakeOverStep) afterTakeOverStep(step);
  }
  bool LocksExcludeNothing() override { return locksExcludeNothing; }
  std::string MachineName() override { return machineName; }
  bool AppendsAtLengthSeen() override { return appendsAtLengthSeen; }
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

void ResetFailures() { Faults().Reset(); }

int FailuresFired() { return Faults().fired; }

void PauseBeforeAppendWrites(int microseconds) {
  Faults().appendPauseUs = std::max(microseconds, 0);
}

void BeforeNextEndWrite(std::function<void()> hook) {
  Faults().beforeNextEndWrite = std::move(hook);
}

void LocksExcludeNothing() { Faults().locksExcludeNothing = true; }

void AppendsAtLengthSeen() { Faults().appendsAtLengthSeen = true; }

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
