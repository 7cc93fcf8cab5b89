#pragma once

#include <chrono>
#include <functional>

// How long a program holds the system's close of its console. Windows ends
// a program five seconds after its console window was closed, or as soon as
// the program's handler of that close returns; held until just before the
// five seconds, a program that finishes meanwhile ends by itself, with its
// exit code. The hold is measured on a clock and slept in short slices, so
// that a sleep that overruns (a loaded machine) never carries it past the
// system's limit by more than a slice.
class TCloseHold {
 public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;
  using TSleep = std::function<void(std::chrono::milliseconds)>;
  static constexpr std::chrono::milliseconds kGrace{4500};
  static constexpr std::chrono::milliseconds kSlice{50};

  TCloseHold(TClock now, TSleep sleep) : FNow(std::move(now)), FSleep(std::move(sleep)) {}

  // Holds from `since` (when the close was seen) until the grace is spent.
  void hold(std::chrono::steady_clock::time_point since) const {
    for (auto now = FNow(); now - since < kGrace; now = FNow()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(kGrace - (now - since));
      FSleep(left < kSlice ? left : kSlice);
    }
  }

 private:
  TClock FNow;
  TSleep FSleep;
};
