#pragma once

#include <string>

#include "UTrans.h"

// How a run ended, as both front ends report it.
enum class TRunEnd { Programmed, Error, Declined, Broken };

// The exit code of the command line for a run's end, and for what stops a
// run before it begins.
inline constexpr int kExitProgrammed = 0, kExitError = 1, kExitDeclined = 2, kExitBroken = 3, kExitNoPort = 4,
                     kExitBadPackage = 5, kExitUsage = 64;
int ExitCodeOf(TRunEnd end);

// Loads the package the programs write: the file named, or the built-in one
// when the name is empty or names no file. False when it is refused, with
// the reason in `why` (messages for the operator go through ShowMessage as
// the loader gives them).
bool LoadPackage(const std::string& fileName, std::string& why);

// What a front end needs around the data module: the port test open, the
// start and break of a run, and how it ended.
class TFlashRun {
 public:
  explicit TFlashRun(TWizardView* view) : FMod(view) {}

  TDataMod& dataMod() { return FMod; }
  // Opens and closes the port once, as choosing it in the window does, and
  // logs it; false when it cannot be opened.
  bool testPort(const std::string& device);
  // Opens the port and starts the sequence; false when the port failed
  // (the reason in FMod.Comm.LastOpenError()).
  bool start(const std::string& device);
  // The operator broke the run off.
  void breakOff();
  bool workerRunning() const { return FMod.workerRunning(); }
  // After the worker ended. `declined`: the operator answered No.
  TRunEnd end(bool declined) const;

 private:
  TDataMod FMod;
  bool FBroken = false;
};
