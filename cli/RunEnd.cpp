#include "RunEnd.h"

#include <chrono>
#include <iostream>

#include "AdapterWords.h"
#include "Console.h"
#include "MainThread.h"
#include "ModuleIdent.h"
#include "RunReport.h"
#include "FailureWords.h"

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
  if (run.end != TRunEnd::Error && run.end != TRunEnd::Programmed) return;
  // A programmed run says something only when its restart went unconfirmed.
  const std::string text = run.end == TRunEnd::Programmed ? ProgrammedButText(run.failure) : FailureText(run.failure);
  if (text.empty()) return;
  std::cerr << "vornflash-cli: " << text << "\n";
  if (const std::string hint = FailureHint(run.failure); !hint.empty()) std::cerr << HintPrefix() << hint << "\n";
}

std::string TellOpenFailure(const std::string& port, const TOpenFailure& failure) {
  std::cerr << "vornflash-cli: " << PortOpenFailureText(port, failure.reason) << "\n";
  if (const std::string hint = OpenFailureHint(failure.kind); !hint.empty()) std::cerr << HintPrefix() << hint << "\n";
  return "cannot open " + port + ": " + failure.reason;
}

void TellSlowAdapter(const TFlashRun& run) {
  static bool told = false;  // the main thread's alone
  if (told) return;
  const auto facts = run.slowAdapter();
  if (!facts) return;
  told = true;
  std::cerr << HintPrefix() << AdapterLatencyHint(*facts) << "\n";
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
