#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ModuleWatch.h"
#include "TFlashRun.h"

// What a bench run tells a window that started it (--events): each thing
// that happens as one JSON object on a line of its own on standard output,
// after a mark, beside the lines meant for people. The window learns the
// run's state from these facts; it never reads the people's lines.
inline constexpr char kEventMark = '\x1f';

// From here on the events are written.
void TellEvents();
// Writes `event` when events are told; nothing otherwise.
void Event(const nlohmann::json& event);

// The view a bench's run shows through: everything reaches `shown` as it
// would, and the steps, the share written and the erase's time go out as
// events too.
class TEventView final : public TWizardView {
 public:
  explicit TEventView(TWizardView& shown) : FShown(shown) {}
  void showStep(TStepCode code) override;
  void showProgress(int percent) override;
  void setEraseGauge(std::uint32_t elapsedMs) override;
  void appendIdent(const std::string& identText) override { FShown.appendIdent(identText); }
  bool askConfirmation(const TJudgement& judgement) override;

 private:
  TWizardView& FShown;
};

// The module a bench handled last, in a line the bench can be started with
// again (--handled), so that a bench started anew for the same adapter
// leaves it alone as the bench before would have: exactly as it answered
// ("3:1.0.7:2026-01-01", "3:1.0.7" undated), or, right after it was
// programmed and before it answered again, as whatever answers at its
// address with the package's version ("3:programmed").
struct THandledModule {
  TModuleSeen Seen;  // the address, and the answer unless RunsPackage
  bool RunsPackage = false;
};
std::string HandledText(const THandledModule& handled);
std::optional<THandledModule> HandledFromText(const std::string& text);
// Whether `seen` is that module.
bool IsHandledModule(const THandledModule& handled, const TModuleSeen& seen, const std::string& packageVersion);
