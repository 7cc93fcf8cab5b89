#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

// The time writing still needs, from the pace at which the records written
// so far were acknowledged: what both front ends show beside the progress.
class TWritingPace {
 public:
  using TClock = std::chrono::steady_clock;
  using TSeconds = std::chrono::duration<double>;

  // Writing began at `at`.
  void start(TClock::time_point at) {
    FStart = at;
    FStarted = true;
  }
  // With `done` of `total` written at `now`; none before the first record,
  // after the last, or before writing began.
  std::optional<TSeconds> left(TClock::time_point now, std::int64_t done, std::int64_t total) const {
    if (!FStarted || done <= 0 || done >= total) return std::nullopt;
    const TSeconds elapsed = now - FStart;
    return elapsed * (static_cast<double>(total - done) / static_cast<double>(done));
  }

 private:
  TClock::time_point FStart{};
  bool FStarted = false;
};
