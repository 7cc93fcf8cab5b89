#include "ModuleWatch.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "Console.h"
#include "LogStore.h"
#include "MainThread.h"
#include "TFlashRun.h"

namespace {

// Shows nothing; ends the run where the identification would turn to the
// boot loader, before its first frame: a bench asks running programs only,
// and never sends a boot loader frame to a module it did not mean to write.
class TWatchView final : public TWizardView {
 public:
  void watch(TFlashRun* run) { FRun = run; }
  void showStep(TStepCode code) override {
    if (code == TStepCode::EnterLoaderWithoutApp && FRun != nullptr) FRun->breakOff();
  }
  void showProgress(int) override {}
  void setEraseGauge(std::uint32_t) override {}
  void appendIdent(const std::string&) override {}
  bool askConfirmation(const TJudgement&) override { return false; }

 private:
  TFlashRun* FRun = nullptr;
};

}  // namespace

bool SameModule(const TModuleSeen& a, const TModuleSeen& b) {
  const TModuleIdent &x = a.Ident, &y = b.Ident;
  return a.Kind == b.Kind && a.Address == b.Address && x.Ver[0] == y.Ver[0] && x.Ver[1] == y.Ver[1] &&
         x.Ver[2] == y.Ver[2] && x.HasDate == y.HasDate && x.Year == y.Year && x.Month == y.Month && x.Day == y.Day;
}

namespace {

// One round: every address in turn, or `only` for one turn.
TModuleSeen LookOnce(const std::string& port, unsigned timeScale, std::optional<std::uint8_t> only) {
  TModuleSeen seen;
  TWatchView view;
  {
    TFlashRun run(&view);
    view.watch(&run);
    run.setIdentifyOnly(true);
    run.setOnlyAddress(only);
    run.setTimeScale(timeScale);
    if (const auto failure = run.start(port)) {
      seen.Kind = TModuleSeen::TKind::NoPort;
      seen.Problem = *failure;
    } else {
      while (run.workerRunning()) {
        MainThread().ServeFor(std::chrono::milliseconds(200));
        if (BreakRequested() && run.running()) {
          seen.Kind = TModuleSeen::TKind::Broken;
          run.breakOff();
        }
      }
      run.waitForWorker();
      const TRunOutcome outcome = run.outcome(false);
      if (seen.Kind != TModuleSeen::TKind::Broken && outcome.found == TModuleFound::Application) {
        seen.Kind = TModuleSeen::TKind::Module;
        seen.Address = outcome.address;
        seen.Ident = outcome.ident;
      } else if (seen.Kind != TModuleSeen::TKind::Broken && outcome.portLost) {
        // An adapter pulled out during the round is no empty line: the
        // module it reached may still be plugged in behind it.
        seen.Kind = TModuleSeen::TKind::NoPort;
        seen.Problem = {TOpenFailureKind::NotFound, 0, outcome.reason};
      }
    }
  }
  LogStore().Clear();
  return seen;
}

}  // namespace

TModuleSeen LookForModule(const std::string& port, unsigned timeScale) { return LookOnce(port, timeScale, {}); }

TModuleSeen AwaitProgramAt(const std::string& port, std::uint8_t address, unsigned timeScale) {
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kProgramStartMs / (timeScale > 1 ? timeScale : 1));
  for (;;) {
    const TModuleSeen seen = LookOnce(port, timeScale, address);
    if (seen.Kind != TModuleSeen::TKind::Nothing || std::chrono::steady_clock::now() >= until) return seen;
  }
}

bool PauseLikeTheIdentification(unsigned timeScale) {
  const auto pause = std::chrono::milliseconds(StepInfo(TStepCode::AskIdentification).Timing.ResendMs /
                                               (timeScale > 1 ? timeScale : 1));
  const auto until = std::chrono::steady_clock::now() + pause;
  for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
    if (BreakRequested()) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    MainThread().ServeFor(std::min(left + std::chrono::milliseconds(1), std::chrono::milliseconds(200)));
  }
  return !BreakRequested();
}
