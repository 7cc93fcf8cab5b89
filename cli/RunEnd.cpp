/*
 * Carries one run on the console to its end and turns that end into words for the operator.
 * RunOnConsole ties break requests to the run and closes the progress line before it hands back
 * the outcome, so the Tell functions called afterwards start on a fresh line of standard error.
 * IdentifyText prints nothing itself: it returns its block of facts to the caller.
 */
#include "RunEnd.h"

#include <iostream>

#include "AdapterWords.h"
#include "Console.h"
#include "RunReport.h"
#include "FailureWords.h"
#include "Words.h"

TRunOutcome RunOnConsole(TFlashRun& run, const std::string& port, TConsoleView& view,
                         const std::function<void()>& opened) {
  TRunFollow follow;
  // Asked with the step the run stands at: a pending hang-up counts as a break only at steps
  // without EraseBegun, while Ctrl-C counts at every step.
  follow.breakRequested = [](TStepCode at) {
    return InterruptRequested() || (HangUpRequested() && !StepIs(at, TStepFlag::EraseBegun));
  };
  follow.opened = opened;
  const TRunOutcome outcome = run.run(port, follow);
  view.finishLine();
  return outcome;
}

void TellEnd(const TRunOutcome& run) {
  if (run.end != TRunEnd::Error && run.end != TRunEnd::Programmed) return;
  // A programmed run says something only when its restart went unconfirmed.
  const std::string text = run.end == TRunEnd::Programmed ? ProgrammedButText(run.failure) : FailureText(run.failure);
  // An empty text drops the hint too, so a hint never stands without its reason.
  if (text.empty()) return;
  std::cerr << "vornflash-cli: " << text << "\n";
  if (const std::string hint = FailureHint(run.failure); !hint.empty()) std::cerr << HintPrefix() << hint << "\n";
}

std::string TellOpenFailure(const std::string& port, const TOpenFailure& failure) {
  std::cerr << "vornflash-cli: " << PortOpenFailureText(port, failure.reason) << "\n";
  if (const std::string hint = OpenFailureHint(failure.kind); !hint.empty()) std::cerr << HintPrefix() << hint << "\n";
  // The reason goes into both the screen text and the returned record; the hint goes to the screen
  // only.
  return PortOpenFailureRecord(port, failure.reason);
}

void TellSlowAdapter(const TFlashRun& run) {
  static bool told = false;  // the main thread's alone
  if (told) return;
  const auto facts = run.slowAdapter();
  if (!facts) return;
  // Set only once there are facts to tell, so a run without them leaves the hint to a later run.
  told = true;
  std::cerr << HintPrefix() << AdapterLatencyHint(*facts) << "\n";
}

namespace {

// A label and its value, the values of one block starting in one column
// whatever the language's labels (counted in characters, not bytes).
std::string Fact(const std::string& label, const std::string& value) {
  constexpr std::size_t kColumn = 17;
  // UTF-8 continuation bytes (10xxxxxx) are not counted: "typ urządzenia:" is 16 bytes but 15
  // characters, so 2 spaces follow. A label of 17 characters or more still gets one space.
  std::size_t width = 0;
  for (const char c : label) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return label + std::string(width < kColumn ? kColumn - width : 1, ' ') + value + "\n";
}

std::string ProgramText(const TModuleIdent& ident) {
  // A date that DaysFromCivil gives no day for reads the same as a missing one.
  const auto day = ident.HasDate ? DaysFromCivil(ident.Year, ident.Month, ident.Day) : std::nullopt;
  return Fact(Tr("Cli", "wersja:"), ModuleVersionText(ident)) +
         Fact(Tr("Cli", "data:"), day ? ShortDate(*day) : Tr("Cli", "nie podano"));
}

std::string AddressText(std::uint8_t address) { return Fact(Tr("Cli", "adres:"), std::to_string(address)); }

}  // namespace

std::string IdentifyText(const TRunOutcome& run) {
  std::string text;
  if (run.found == TModuleFound::BootLoaderOnly) {
    text = AddressText(run.address) +
           Fact(Tr("Cli", "program:"), Tr("Cli", "brak: moduł odpowiada tylko swoim boot loaderem"));
  } else if (run.found == TModuleFound::Application) {
    text = AddressText(run.address) + ProgramText(run.ident) +
           Fact(Tr("Cli", "typ urządzenia:"), std::to_string(run.ident.DeviceType));
  }
  // Each block already ends its last line, so the extra newline leaves a blank line between blocks
  // and none before the first. With nothing found and no other devices the text stays empty.
  for (const TOtherDevice& other : run.others) {
    text += (text.empty() ? "" : "\n") + AddressText(other.Address) + ProgramText(other.Ident) +
            Fact(Tr("Cli", "typ urządzenia:"),
                 Fill(Tr("Cli", "%1 (inne urządzenie: nie zapisano)"), std::to_string(other.Ident.DeviceType)));
  }
  return text;
}
