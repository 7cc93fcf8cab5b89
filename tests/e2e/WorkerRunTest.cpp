#include <gtest/gtest.h>

#include "StepCodes.h"

#include <filesystem>
#include <fstream>

#include "LogStore.h"
#include "MainThread.h"
#include "PackageBuilder.h"
#include "SimProcess.h"
#include "RecordWordsHanded.h"
#include "UTrans.h"

namespace {

// Everything the worker thread shows, in order, with the thread it ran on.
class TRecordingView final : public TWizardView {
 public:
  struct TEvent {
    char kind;  // s: step, p: progress, e: erase gauge, i: ident, a: question
    long value;
  };
  void showStep(TStepCode code) override { note('s', Value(code)); }
  void showProgress(int percent) override { note('p', percent); }
  void setEraseGauge(std::uint32_t ms) override { note('e', static_cast<long>(ms)); }
  void appendIdent(const std::string&) override { note('i', 0); }
  bool askConfirmation(const TJudgement&) override {
    note('a', 0);
    return answer;
  }
  std::vector<TEvent> events;
  bool answer = true;
  bool offMainThread = false;

 private:
  // One call from another thread leaves the flag set for good. The list has no lock, so it depends
  // on calls staying on the main thread.
  void note(char kind, long value) {
    offMainThread |= !MainThread().IsMainThread();
    events.push_back({kind, value});
  }
};

class WorkerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread().Adopt();
    TBytes image(4000);
    // The cast keeps the low byte, so the pattern repeats every 256 bytes: i = 0 and i = 256 both
    // give 0x5A.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i ^ 0x5A);
    ASSERT_TRUE(FirmWare.loadFromBytes(BuildPackage({"1.08", "1767225600", "4", 0, 20, 3}, image), 0, "p"));
    std::string error;
    port = sim.Start({"--erase-ms", "300"}, error, VORNSIM_PATH);
    ASSERT_FALSE(port.empty()) << error;
  }

  void run() {
    TDataMod mod(&view);
    mod.setDeviceName(port);
    ASSERT_TRUE(mod.startProc());
    while (mod.workerRunning()) MainThread().ServeFor(std::chrono::milliseconds(20));
    mod.waitForWorker();
    finalStep = mod.getStep();
  }

  std::vector<long> steps() const {
    std::vector<long> codes;
    for (const auto& e : view.events)
      if (e.kind == 's') codes.push_back(e.value);
    return codes;
  }

  TSimProcess sim;
  std::string port;
  TRecordingView view;
  TStepCode finalStep = TStepCode::None;
};

}  // namespace

TEST_F(WorkerRun, ShowsEachStepOnceAndTheProgressAsItChanges) {
  run();
  EXPECT_FALSE(view.offMainThread);
  EXPECT_EQ(finalStep, TStepCode::Finished);
  EXPECT_EQ(steps(), (std::vector<long>{11, 18, 19, 23, 24, 27, 29}));
  // Starting at -1 lets a first value of 0 pass the growth checks below.
  long lastStep = 0, lastProgress = -1, lastErase = -1;
  int progressCalls = 0, eraseCalls = 0;
  bool asked = false;
  for (const auto& e : view.events) {
    switch (e.kind) {
      case 's': lastStep = e.value; break;
      case 'i': EXPECT_EQ(lastStep, 11); break;
      case 'a':
        EXPECT_EQ(lastStep, 11);
        asked = true;
        break;
      case 'e':
        EXPECT_EQ(lastStep, 18);  // only while erasing, growing
        EXPECT_GE(e.value, lastErase);
        lastErase = e.value;
        ++eraseCalls;
        break;
      case 'p':
        EXPECT_TRUE(lastStep == 24 || lastStep == 23) << lastStep;
        EXPECT_GT(e.value, lastProgress);  // shown only when it changed
        lastProgress = e.value;
        ++progressCalls;
        break;
    }
  }
  EXPECT_TRUE(asked);
  EXPECT_GT(eraseCalls, 3);
  EXPECT_EQ(lastProgress, 100);
  // Whole percents that strictly rise from 0 to 100 allow at most 101 calls.
  EXPECT_LE(progressCalls, 101);
  EXPECT_EQ(LDaneList.size(), 200u);
}

TEST_F(WorkerRun, NoToTheQuestionEndsTheRunAtStep12) {
  view.answer = false;
  run();
  EXPECT_EQ(steps(), (std::vector<long>{11, 29}));
  // The view was last shown 29, yet the engine's own step is still 12.
  EXPECT_EQ(finalStep, 12_step);
}
