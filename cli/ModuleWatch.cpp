#include "ModuleWatch.h"

#include <chrono>
#include <optional>

#include "Console.h"
#include "TFlashRun.h"

namespace {

// Shows nothing and answers nothing: a look for a module puts no question.
class TWatchView final : public TWizardView {
 public:
  void showStep(TStepCode) override {}
  void showProgress(int) override {}
  void setEraseGauge(std::uint32_t) override {}
  void appendIdent(const std::string&) override {}
  bool askConfirmation(const TJudgement&) override { return false; }
};

}  // namespace

// Kind is compared too, so a module never equals an empty port. Device type and Problem are left
// out.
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
  TFlashRun run(&view);
  // A bench asks running programs only.
  run.setIdentifyOnly(true);
  run.setProgramsOnly(true);
  run.setOnlyAddress(only);
  run.setTimeScale(timeScale);
  TRunFollow follow;
  follow.breakRequested = [](TStepCode) { return BreakRequested(); };
  follow.keepLog = false;  // waiting is no module's record
  const TRunOutcome outcome = run.run(port, follow);
  if (outcome.notOpened) {
    seen.Kind = TModuleSeen::TKind::NoPort;
    seen.Problem = *outcome.notOpened;
  } else if (outcome.end == TRunEnd::Broken) {
    seen.Kind = TModuleSeen::TKind::Broken;
  } else if (outcome.found == TModuleFound::Application) {
    seen.Kind = TModuleSeen::TKind::Module;
    seen.Address = outcome.address;
    seen.Ident = outcome.ident;
  } else if (outcome.portLost) {
    // An adapter pulled out during the round is no empty line: the
    // module it reached may still be plugged in behind it.
    seen.Kind = TModuleSeen::TKind::NoPort;
    seen.Problem = {TOpenFailureKind::NotFound, 0, outcome.reason};
  }
  return seen;
}

}  // namespace

TModuleSeen LookForModule(const std::string& port, unsigned timeScale) { return LookOnce(port, timeScale, {}); }

TModuleSeen AwaitProgramAt(const std::string& port, std::uint8_t address, unsigned timeScale) {
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kProgramStartMs / (timeScale > 1 ? timeScale : 1));
  for (;;) {
    const TModuleSeen seen = LookOnce(port, timeScale, address);
    // The deadline is checked after a round, so at least one round is made. With timeScale 10 the
    // 30000 ms become 3000; 0 and 1 both leave them whole.
    if (seen.Kind != TModuleSeen::TKind::Nothing || std::chrono::steady_clock::now() >= until) return seen;
  }
}

bool PauseLikeTheIdentification(unsigned timeScale) {
  return TFlashRun::Pause(std::chrono::milliseconds(StepInfo(TStepCode::AskIdentification).Timing.ResendMs /
                                                    (timeScale > 1 ? timeScale : 1)),
                          [] { return BreakRequested(); });
}
