#pragma once

#include <cstdint>

#include "TStepCode.h"

// The eight step panels of the wizard, top to bottom; Current is the panel
// highlighted last (codes 1 and 2 colour it again).
enum class TPanel : std::uint8_t {
  None,
  ServiceMode,
  UnplugKrt,
  Port,
  Ident,
  Erase,
  Write,
  PlugKrt,
  LeaveService,
  Current
};
enum class TPanelColor : std::uint8_t { None, Lime, Aqua, Yellow, Red };
enum class TEnteredBy : std::uint8_t { Nothing, Window, Engine };

// What the worker thread does when the engine has entered a code.
enum class TWorkerAction : std::uint8_t {
  Nothing,
  ShowStep,
  ShowStepThenEnd,        // 2: the run ends in an error
  AskQuestion,            // 12
  ShowStepAndEraseGauge,  // 18; the gauge is also set at every pass that stays there
  ShowStepOnce,           // 24: the first time in the run only
  ShowProgressIfChanged,  // 25
  ShowAllWritten,         // 27: the share is 100, shown, then the step
  ShowFinishedThenEnd,    // 28: the window shows 29 instead
};

// How a step that sends and waits is timed. LimitMs > 0: the step (or, with
// PerAddress, each address window; for 24 each record) ends after that many
// ms without its reply, entering OnTimeout (for 11 and 16 the next address
// until the sixteenth). ResendMs > 0: the frame goes again when the last
// send is at least that old.
struct TStepTiming {
  std::uint32_t LimitMs = 0;
  std::uint32_t ResendMs = 0;
  TStepCode OnTimeout = TStepCode::None;
  bool PerAddress = false;

  // The longest the worker sleeps in this step when nothing arrives and the
  // clock's pace is unknown (a test's own clock): a resend or the limit is
  // seen within 5% of its interval, and never later than 100 ms (the erase
  // gauge moves at that rate). Received bytes and new steps wake the worker
  // at once, so this costs no writing time.
  constexpr std::uint32_t PollMs() const {
    std::uint32_t shortest = LimitMs;
    if (ResendMs != 0 && (shortest == 0 || ResendMs < shortest)) shortest = ResendMs;
    if (shortest == 0) return kLongestPollMs;
    const std::uint32_t poll = shortest / 20;
    return poll < kShortestPollMs ? kShortestPollMs : poll > kLongestPollMs ? kLongestPollMs : poll;
  }
  static constexpr std::uint32_t kShortestPollMs = 20;
  static constexpr std::uint32_t kLongestPollMs = 100;
};

// What a front end needs to know of a step besides its panel: whose turn
// it is, what the buttons do, what becomes of the module if it stops here.
enum class TStepFlag : std::uint8_t {
  None = 0,
  OperatorsTurn = 1 << 0,   // the wizard waits for Next (it flashes)
  BreakResets = 1 << 1,     // Break (reading "Powrót") starts the wizard over
  RunOn = 1 << 2,           // the module is being programmed: Break asks, the window does not close
  PageBack = 1 << 3,        // Back shows the page before
  EraseBegun = 1 << 4,      // the module has no program until the run ends
  ClearsProgress = 1 << 5,  // no run is shown: the task bar's progress is cleared
};
constexpr TStepFlag operator|(TStepFlag a, TStepFlag b) {
  return static_cast<TStepFlag>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

// What a code does to a wizard window's Next, Break and clock; Keep leaves
// what the code before set.
enum class TSet : std::uint8_t { Keep, Off, On };
struct TWindowSettings {
  TSet Next = TSet::Keep;          // Next is offered
  TSet BreakReturns = TSet::Keep;  // Break reads "Powrót" (On) or "Przerwij" (Off)
  TSet Clock = TSet::Keep;         // the elapsed time runs (On starts it from now)
};

struct TStepInfo {
  TStepCode Code;
  const char* Meaning;
  TEnteredBy EnteredBy;
  TPanel Panel;  // what the window highlights
  TPanelColor Color;
  TWorkerAction Worker;
  TStepTiming Timing;
  TStepFlag Flags;
  TWindowSettings Window{};  // what a wizard window does at the code

  constexpr bool Is(TStepFlag flag) const {
    return (static_cast<std::uint8_t>(Flags) & static_cast<std::uint8_t>(flag)) != 0;
  }
};

// The row of a code (0 to 31).
const TStepInfo& StepInfo(TStepCode code);
inline bool StepIs(TStepCode code, TStepFlag flag) { return StepInfo(code).Is(flag); }
// The page a window shows for a code other than Broken and Error: codes
// before the wizard's own (no run yet) show as its reset, codes past the
// last page as the last page.
TStepCode ShownCode(TStepCode code);
// Addresses the identification and the boot loader entry try, 0 to 15.
inline constexpr unsigned kModuleAddresses = 16;
