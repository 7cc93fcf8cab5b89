#pragma once

#include <cstdint>
#include <string>

#include "TFlashRun.h"

// What one round of the identification saw on a port: the module's program
// at some address, nothing at any address, or a port that would not open.
struct TModuleSeen {
  enum class TKind { Module, Nothing, NoPort, Broken };
  TKind Kind = TKind::Nothing;
  std::uint8_t Address = 0;
  TModuleIdent Ident;
  TOpenFailure Problem;  // why the port would not open
};

// The same module as far as its answer tells: its address, version and date.
bool SameModule(const TModuleSeen& a, const TModuleSeen& b);

// One round of the identification's own requests (each address in turn, at
// its own pace), ended by the first program that answers or after the last
// address; nothing is sent to a boot loader. Ctrl-C ends it as Broken. Its
// log lines are dropped: waiting is no module's record. `timeScale` runs the
// protocol clock faster, for a simulated module.
TModuleSeen LookForModule(const std::string& port, unsigned timeScale);

// How long a module's new program may take to start after its restart and
// answer who it is, on the protocol's clock.
inline constexpr std::uint32_t kProgramStartMs = 30000;
// Right after a module's run: asks the address where it answered, turn
// after turn, until a program answers there or kProgramStartMs have passed
// (Nothing then). A program that starts slowly is thus still found at its
// place and not taken for a module unplugged.
TModuleSeen AwaitProgramAt(const std::string& port, std::uint8_t address, unsigned timeScale);

// Waits as long as the identification waits between two requests, serving
// hand-overs, so that a module that answers is not asked more often than a
// run would ask it; false when Ctrl-C came meanwhile.
bool PauseLikeTheIdentification(unsigned timeScale);
