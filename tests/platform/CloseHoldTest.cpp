#include "CloseHold.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using TTime = std::chrono::steady_clock::time_point;

// A clock that moves only when the hold sleeps, by what each sleep is
// asked for plus what the machine adds to it.
struct TFakeTime {
  TTime now{};
  std::chrono::milliseconds overrun{0};
  std::vector<std::chrono::milliseconds> sleeps;

  TCloseHold hold() {
    return TCloseHold([this] { return now; },
                      [this](std::chrono::milliseconds ms) {
                        sleeps.push_back(ms);
                        now += ms + overrun;
                      });
  }
};

// The close is held until the grace after the close was seen, in slices
// no longer than the hold's, the last cut to what is left: never past it.
TEST(CloseHold, HoldsUntilTheGraceAfterTheCloseNeverPastIt) {
  const struct {
    std::chrono::milliseconds seenAgo, overrun;
  } cases[] = {{0ms, 0ms}, {1234ms, 0ms}, {0ms, 7ms}, {4490ms, 0ms}};
  for (const auto& c : cases) {
    TFakeTime time;
    time.now = TTime{} + 10s;
    time.overrun = c.overrun;
    const TTime seen = time.now - c.seenAgo;
    time.hold().hold(seen);
    EXPECT_GE(time.now - seen, TCloseHold::kGrace) << c.seenAgo.count();
    EXPECT_LE(time.now - seen, TCloseHold::kGrace + c.overrun) << c.seenAgo.count();
    for (const auto slice : time.sleeps) {
      EXPECT_GT(slice, 0ms);
      EXPECT_LE(slice, TCloseHold::kSlice);
    }
  }
}

// Seen too late (the handler started after the grace had gone), it lets go
// at once; a sleep that overruns badly ends the hold on its return.
TEST(CloseHold, LetsGoAtOnceWhenTheGraceIsSpent) {
  TFakeTime late;
  late.now = TTime{} + 10s;
  late.hold().hold(late.now - 5s);
  EXPECT_TRUE(late.sleeps.empty());

  TFakeTime slow;
  slow.now = TTime{} + 10s;
  slow.overrun = 3s;
  const TTime seen = slow.now;
  slow.hold().hold(seen);
  EXPECT_EQ(slow.sleeps.size(), 2u);
  EXPECT_LT(TCloseHold::kGrace, 5s);  // Windows' own limit
}

}  // namespace
