#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "AdapterSlot.h"
#include "BenchEvent.h"
#include "BenchFigures.h"

// What a tile shows of its adapter's bench.
enum class TTileState : std::uint8_t {
  Idle,         // never started
  Waiting,      // for a module
  Identifying,  // a module answered: who it is
  Asking,       // the version question, answered by the bench's rule
  Preparing,    // into the module's boot loader
  Erasing,
  Writing,
  Restarting,
  Programmed,  // the module it handled last: until the next one
  Declined,
  Failed,
  Broken,          // its run was stopped while it worked on a module
  AdapterMissing,  // unplugged: the tile waits for it to come back
  PortFailed,      // the port is there but would not open
  Stopping,        // asked to stop; its run has not ended yet
  Stopped,
  RunFailed  // the run could not start or ended abnormally
};

// A state's name, for tests and the log ("writing").
const char* TileStateName(TTileState state);
// A module is on the tile's line in the hands of its run.
bool WorksOnModule(TTileState state);

// One tile: its adapter, what its run told last and what it counted.
struct TBenchTile {
  using TClock = std::chrono::steady_clock;

  unsigned Number = 0;  // from 1, as the window shows it
  TAdapterSlot Slot;
  std::string Port;  // the name the adapter's port has now; empty while missing
  TTileState State = TTileState::Idle;
  int Percent = 0;
  std::uint32_t EraseMs = 0, EraseLimitMs = 0;
  // The module's version before its run and after it (empty until known).
  std::string Before, After;
  // What went wrong, and the advice, in the operator's language.
  std::string Text, Hint;
  bool EraseBegun = false;  // the module has no program until its run ends
  // After a module's end, until the next one: its result stays shown.
  bool WaitingForNext = false;
  unsigned Modules = 0;  // modules its runs began on
  TBenchFigures Figures;
  // The module its bench leaves alone while it answers so: handed to the
  // run started anew when the adapter comes back.
  std::optional<std::string> Handled;

  // Takes in what the run told at `now`.
  void take(const TBenchEvent& event, TClock::time_point now);
  // While writing: the time left at the pace so far, in whole seconds.
  std::optional<long> secondsLeft(TClock::time_point now) const;
  // A new run begins (Start, or the adapter came back).
  void runStarts();

 private:
  std::optional<TClock::time_point> FWriteStart;
};
