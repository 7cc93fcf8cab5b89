#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One thing a tile's run told (the command line's bench started with
// --events writes each on a line of its own, after kEventMark, as JSON).
struct TBenchEvent {
  enum class TKind {
    Waiting,   // for a module
    Module,    // one answered: its run begins
    Step,      // the run's step code
    Percent,   // the share written
    Erasing,   // the erase's time so far
    Answer,    // the version question, answered by the rule
    Done,      // the module's run ended
    Handled,   // the module the bench leaves alone while it answers so
    PortLost,  // the port would not open: the bench ends
    Other      // a kind this window does not know
  };
  TKind Kind = TKind::Other;
  std::uint8_t Code = 0;  // Step
  int Percent = 0;
  std::uint32_t Ms = 0, LimitMs = 0;  // Erasing
  unsigned Module = 0;                // Module, Done: its number in the run
  std::string Version;                // Module: what it runs
  bool Yes = false, Newer = false;    // Answer
  // Done: "programmed", "declined", "error", "broken off"; the versions
  // before and after, how long it took, and what went wrong in the
  // operator's language with the advice; the English account.
  std::string Result, Before, After;
  double Seconds = 0;
  std::string Text, Hint, Reason;      // Done, PortLost
  std::optional<std::string> Handled;  // Handled: none once it was unplugged
};

// The mark before an event's line, as the command line writes it; the
// other lines of its output are for people.
inline constexpr char kEventMark = '\x1f';

// The event of a line of the run's output (the mark taken off); none for a
// line that is no event.
std::optional<TBenchEvent> ParseBenchEvent(const std::string& line);
