#include "RunEnd.h"

#include <chrono>
#include <iostream>

#include "Console.h"
#include "MainThread.h"
#include "ModuleIdent.h"
#include "RunReport.h"

TRunOutcome FollowRun(TFlashRun& run, TConsoleView& view) {
  bool broken = false;
  while (run.workerRunning()) {
    // Hand-overs and the worker's end wake this at once; the interval only
    // bounds how late Ctrl-C or a hang-up is seen.
    MainThread().ServeFor(std::chrono::milliseconds(200));
    const bool hangUpBreaks = HangUpRequested() && !StepIs(run.step(), TStepFlag::EraseBegun);
    if ((InterruptRequested() || hangUpBreaks) && !broken && run.running()) {
      broken = true;
      run.breakOff();
    }
  }
  run.waitForWorker();
  view.finishLine();
  const bool declined = view.declined() && !BreakRequested();
  TRunOutcome outcome = run.outcome(declined);
  if (view.declined() && !declined) outcome.end = TRunEnd::Broken;
  return outcome;
}

void TellEnd(const TRunOutcome& run) {
  if (run.end == TRunEnd::Error) {
    std::cerr << "vornflash-cli: " << run.reason << "\n";
    if (const std::string hint = HintFor(run); !hint.empty()) std::cerr << "Hint: " << hint << "\n";
  } else if (run.end == TRunEnd::Programmed && !run.reason.empty()) {
    std::cerr << "vornflash-cli: every record was written, but the module's restart was not confirmed: " << run.reason
              << "\n";
  }
}

std::string HintFor(const TRunOutcome& run) {
  if (run.portLost)
    return "plug the adapter in again and run again; a module whose erase had begun has no program until then.";
  if (run.portNotReopened)
    return "another program may have taken the port, or its permissions changed: free it and run again; a module "
           "whose erase had begun has no program until then.";
  switch (run.failedStep) {
    case TStepCode::EnterLoaderWithoutApp:
      return "check the cable to the module, that the KRT lead is unplugged from the module, and that the control "
             "panel is in service mode.";
    case TStepCode::ResetIntoLoader:
      return "the module's program did not hand over to its boot loader: switch the module off and on, then run again.";
    case TStepCode::ReadLoaderVersion:
      return run.reason.find("version byte") != std::string::npos
                 ? "this module's boot loader is not one this program writes: nothing was erased."
                 : "the boot loader went silent: check the cable, then run again.";
    case TStepCode::EraseMemory:
    case TStepCode::InviteProgramming:
    case TStepCode::WriteRecord:
      return "the module may be without its program now: run the programming again without unplugging it; a record "
             "refused again at the same place means the package does not suit this module.";
    default: return {};
  }
}

namespace {

std::string ProgramText(const TModuleIdent& ident) {
  std::string text = "version:       " + ModuleVersionText(ident) + "\n";
  const auto day = ident.HasDate ? DaysFromCivil(ident.Year, ident.Month, ident.Day) : std::nullopt;
  text += "date:          " + (day ? ShortDate(*day) : std::string("none given")) + "\n";
  return text;
}

}  // namespace

std::string IdentifyText(const TRunOutcome& run) {
  std::string text;
  if (run.found == TDataMod::TFound::BootLoaderOnly) {
    text = "address:       " + std::to_string(run.address) + "\n";
    text += "program:       none: the module answers in its boot loader only\n";
  } else if (run.found == TDataMod::TFound::Application) {
    text = "address:       " + std::to_string(run.address) + "\n" + ProgramText(run.ident);
    text += "device type:   " + std::to_string(run.ident.DeviceType) + "\n";
  }
  for (const TOtherDevice& other : run.others) {
    text += (text.empty() ? "" : "\n") + std::string("address:       ") + std::to_string(other.Address) + "\n" +
            ProgramText(other.Ident);
    text += "device type:   " + std::to_string(other.Ident.DeviceType) + " (another device: not written)\n";
  }
  return text;
}
