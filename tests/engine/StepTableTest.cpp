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
