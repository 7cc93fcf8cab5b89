// The engine's one entry for a run to its end, as the command line, the
// bench and the window drive it: whole runs against the module simulated
// inside the program, through the real worker thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "LogStore.h"
#include "MainThread.h"
#include "PackageBuilder.h"
#include "SimDevice.h"
#include "TFlashRun.h"

namespace {

// Answers the question as told; records the codes shown and, at the run's
// end, what the run's verdict was while the view showed it.
class TAnsweringView final : public TWizardView {
 public:
  explicit TAnsweringView(bool yes) : FYes(yes) {}
  void showStep(TStepCode code) override {
    shown.push_back(code);
    if (code == TStepCode::FinishedOrDeclined && run != nullptr) endShown = run->verdict();
  }
  void showProgress(int) override {}
  void setEraseGauge(std::uint32_t) override {}
  void appendIdent(const std::string&) override {}
  bool askConfirmation(const TJudgement&) override {
    asked = true;
    if (onQuestion) onQuestion();
    return FYes;
  }

  TFlashRun* run = nullptr;
  std::function<void()> onQuestion;
  std::vector<TStepCode> shown;
  std::optional<TRunEnd> endShown;
  bool asked = false;

 private:
  const bool FYes;
};

class FlashRun : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread().Adopt();
    LogStore().Clear();
    TBytes image(3000);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>((i * 5) ^ 0x3C);
    package = BuildPackage({"1.08", "1767225600", "4", 0, 20, 3}, image);
    ASSERT_TRUE(FirmWare.loadFromBytes(package, 0, "p"));
  }
  void TearDown() override { LogStore().Clear(); }

  static TModuleSimOptions Module() {
    TModuleSimOptions options;
    options.EraseMs = 100;
    return options;
  }

  TBytes package;
};

// The verdict is the run's: from the view's answer, from the break asked
// for through the entry, and from where the sequence ended.
TEST_F(FlashRun, TheOutcomeCarriesTheEndTheEngineSaw) {
  using C = TStepCode;
  const struct {
    const char* what;
    bool yes;
    std::function<bool(TStepCode)> breakAt;  // on top of a signal during the question
    bool signalDuringQuestion;
    int dieAfterRecords;
    TRunEnd end;
    TLeftOnModule left;
    bool written;
  } cases[] = {
      {"answered Yes", true, {}, false, 0, TRunEnd::Programmed, TLeftOnModule::Untouched, true},
      {"answered No", false, {}, false, 0, TRunEnd::Declined, TLeftOnModule::Untouched, false},
      {"broken off once the erase began", true, [](C at) { return StepIs(at, TStepFlag::EraseBegun); }, false, 0,
       TRunEnd::Broken, TLeftOnModule::NoProgram, false},
      {"a No given while a break is asked for", false, {}, true, 0, TRunEnd::Broken, TLeftOnModule::Untouched, false},
      {"the module dies while writing", true, {}, false, 20, TRunEnd::Error, TLeftOnModule::Untouched, false},
  };
  for (const auto& c : cases) {
    TModuleSimOptions options = Module();
    options.DieAfterRecords = c.dieAfterRecords;
    TSimulatedModule module(options);
    module.serveAs("sim:verdict");
    TAnsweringView view(c.yes);
    TFlashRun run(&view);
    bool signal = false;
    view.onQuestion = [&] { signal = c.signalDuringQuestion; };
    TRunFollow follow;
    follow.breakRequested = [&](TStepCode at) { return signal || (c.breakAt && c.breakAt(at)); };
    const TRunOutcome outcome = run.run("sim:verdict", follow);
    ASSERT_FALSE(outcome.notOpened) << c.what;
    EXPECT_TRUE(view.asked) << c.what;
    EXPECT_EQ(outcome.end, c.end) << c.what << ": " << outcome.reason;
    EXPECT_EQ(run.verdict(), c.end) << c.what;
    EXPECT_EQ(outcome.end == TRunEnd::Broken ? outcome.left : TLeftOnModule::Untouched, c.left) << c.what;
    EXPECT_EQ(module.memory() == PackageImage(package), c.written) << c.what;
    // After a No the module is left as it was.
    if (!c.yes) {
      EXPECT_EQ(module.stats().RecordsAccepted, 0) << c.what;
    }
  }
}

// A window follows the run from its own event loop: while it shows the
// run's good end, the run already says whether it was written or declined.
TEST_F(FlashRun, TheVerdictIsKnownWhenTheViewShowsTheEnd) {
  for (const bool yes : {true, false}) {
    TSimulatedModule module(Module());
    module.serveAs("sim:window");
    TAnsweringView view(yes);
    TFlashRun run(&view);
    view.run = &run;
    ASSERT_FALSE(run.start("sim:window"));
    while (run.workerRunning()) MainThread().ServeFor(std::chrono::milliseconds(20));
    run.waitForWorker();
    ASSERT_TRUE(view.endShown) << yes;
    EXPECT_EQ(*view.endShown, yes ? TRunEnd::Programmed : TRunEnd::Declined);
    EXPECT_EQ(run.outcome().end, *view.endShown);
  }
}

// A bench's look for a module leaves no lines in the log; a run that is a
// module's record keeps them, and neither touches what was there before.
TEST_F(FlashRun, ARunWhoseLinesAreNoRecordDropsOnlyItsOwn) {
  TSimulatedModule module(Module());
  module.serveAs("sim:look");
  for (const bool keep : {false, true}) {
    LogStore().Clear();
    AddLog("before the run");
    TAnsweringView view(true);
    TFlashRun run(&view);
    run.setIdentifyOnly(true);
    TRunFollow follow;
    follow.keepLog = keep;
    const TRunOutcome outcome = run.run("sim:look", follow);
    EXPECT_EQ(outcome.found, TModuleFound::Application);
    const auto lines = LogStore().Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "before the run");
    EXPECT_EQ(lines.size() > 1, keep) << lines.back();
  }
  // A port that would not open is told as such, and a look that found it
  // so leaves no line either.
  LogStore().Clear();
  TAnsweringView view(true);
  TFlashRun run(&view);
  TRunFollow follow;
  follow.keepLog = false;
  bool opened = false;
  follow.opened = [&] { opened = true; };
  const TRunOutcome outcome = run.run("sim:nothing-here", follow);
  ASSERT_TRUE(outcome.notOpened);
  EXPECT_EQ(outcome.end, TRunEnd::Error);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(LogStore().Lines().empty());
}

}  // namespace
