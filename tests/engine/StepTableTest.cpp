#include <gtest/gtest.h>

#include <algorithm>

#include "StepCodes.h"
#include "StepTable.h"

// How long the worker sleeps when nothing arrives bounds how late a resend
// or a limit is seen: within 5% of the step's shortest interval, never less
// than 20 ms (no busy polling), never more than 100 ms (the erase gauge).
TEST(StepTiming, PollIsFivePercentOfTheShortestIntervalWithinBounds) {
  struct Case {
    TStepTiming timing;
    std::uint32_t pollMs;
  };
  const Case cases[] = {
      {{}, 100},                                        // nothing timed: waits for bytes or a new step
      {{1500, 300, TStepCode::None, true}, 20},         // 300 / 20 = 15, raised to 20
      {{3200, 800, TStepCode::Error, true}, 40},        // 800 / 20
      {{10000, 1000, TStepCode::Error, false}, 50},     // a record: 1000 / 20
      {{120000, 60000, TStepCode::Error, false}, 100},  // the erase: capped for its gauge
      {{0, 500, TStepCode::None, false}, 25},           // a resend interval only
      {{400, 0, TStepCode::Error, false}, 20},          // a limit only
  };
  for (const Case& c : cases) EXPECT_EQ(c.timing.PollMs(), c.pollMs) << c.timing.LimitMs << "/" << c.timing.ResendMs;

  for (std::uint8_t code = 0; code < 32; ++code) {
    const TStepTiming& timing = StepInfo(static_cast<TStepCode>(code)).Timing;
    const std::uint32_t shortest =
        std::min(timing.LimitMs ? timing.LimitMs : UINT32_MAX, timing.ResendMs ? timing.ResendMs : UINT32_MAX);
    if (shortest == UINT32_MAX) continue;
    EXPECT_LE(timing.PollMs(), std::max<std::uint32_t>(20, shortest / 20)) << int(code);
  }
}

// The rows' flags agree with the rest of the row and with one another, so
// that a front end reading them never lets the operator act while the
// engine works, nor leaves the module erased without saying so.
TEST(StepTable, FlagsAgreeWithTheRows) {
  using F = TStepFlag;
  for (std::uint8_t value = 0; value < 32; ++value) {
    const auto code = static_cast<TStepCode>(value);
    const TStepInfo& row = StepInfo(code);
    SCOPED_TRACE(row.Meaning);
    // Every step that sends to the module or waits for it is part of a run.
    if (row.EnteredBy == TEnteredBy::Engine && row.Timing.OnTimeout != TStepCode::None) {
      EXPECT_TRUE(row.Is(F::RunOn));
    }
    // While the run is on it is never the operator's turn, and Break never
    // starts the wizard over without a question.
    if (row.Is(F::RunOn)) {
      EXPECT_FALSE(row.Is(F::OperatorsTurn));
      EXPECT_FALSE(row.Is(F::BreakResets));
      EXPECT_FALSE(row.Is(F::ClearsProgress));
    }
    if (row.Is(F::PageBack)) {
      EXPECT_TRUE(row.Is(F::OperatorsTurn));
    }
    // A page the operator reads (lit green) is the operator's turn.
    if (row.EnteredBy == TEnteredBy::Window && row.Color == TPanelColor::Lime) {
      EXPECT_TRUE(row.Is(F::OperatorsTurn));
    }
    // Next is offered only on the operator's turn, and never while a run is
    // on (pressing it would do nothing); where Break starts the wizard over
    // it never reads "Przerwij", and the clock starts only inside a run.
    if (row.Window.Next == TSet::On) {
      EXPECT_TRUE(row.Is(F::OperatorsTurn));
    }
    if (row.Is(F::RunOn)) {
      EXPECT_NE(row.Window.Next, TSet::On);
    }
    if (row.Is(F::BreakResets)) {
      EXPECT_NE(row.Window.BreakReturns, TSet::Off);
    }
    if (row.Window.Clock == TSet::On) {
      EXPECT_TRUE(row.Is(F::RunOn));
    }
  }
  // The module has no program from the erase until the run has ended.
  for (TStepCode step : {18_step, 19_step, 22_step, 23_step, 24_step, 25_step, 27_step, 28_step})
    EXPECT_TRUE(StepIs(step, F::EraseBegun)) << int(Value(step));
  for (TStepCode step : {11_step, 12_step, 15_step, 16_step, 17_step, 29_step, 2_step})
    EXPECT_FALSE(StepIs(step, F::EraseBegun)) << int(Value(step));
}
