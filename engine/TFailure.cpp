/*
 * Turns the facts gathered in a TFailure into one line of plain English for the log.
 * KeepCameInstead runs first, while TDataMod::unanswered fills the failure from the receive
 * buffer; TDataMod::fail then sets the step and calls FailureAccount. Kind decides which other
 * fields are read, so those must be filled before the call. Nothing here keeps state or touches
 * the port.
 */
#include "TFailure.h"

#include <algorithm>

#include "StepTable.h"

namespace {

// "at address 0 a device of type 5 answered; the package is for type 4".
std::string OtherDevicesText(const std::vector<TOtherDevice>& others, const std::string& packageType) {
  std::string text;
  // The separator goes in front of each device but the first. An empty list gives an empty text,
  // without the package part.
  for (const TOtherDevice& other : others)
    text += (text.empty() ? "" : "; ") + std::string("at address ") + std::to_string(other.Address) +
            " a device of type " + std::to_string(other.Ident.DeviceType) + " answered";
  return text.empty() ? text : text + "; the package is for type " + packageType;
}

std::string Unanswered(const TFailure& f) {
  std::string what;
  switch (f.Step) {
    case TStepCode::ResetIntoLoader: what = "the module did not enter its boot loader"; break;
    case TStepCode::ReadLoaderVersion: what = "the boot loader did not tell its version"; break;
    case TStepCode::EraseMemory: what = "the erase was not confirmed"; break;
    case TStepCode::InviteProgramming: what = "the boot loader did not take the invitation to programming"; break;
    case TStepCode::WriteRecord:
      // Record already counts from 1: unanswered() stores FRecordIndex + 1, so index 11 reads as
      // record 12.
      what = "record " + std::to_string(f.Record) + " of " + std::to_string(f.Records) + " was not acknowledged";
      break;
    default: what = std::string(StepInfo(f.Step).Meaning) + ": no answer"; break;
  }
  // Whole seconds only, by integer division: 10000 ms reads "10 s", 1500 ms would read "1 s".
  std::string text = what + " within " + std::to_string(f.LimitMs / 1000) + " s, after " + std::to_string(f.Sends) +
                     (f.Sends == 1 ? " send" : " sends");
  if (f.CameInstead.empty()) return text + "; nothing came";
  return text + "; came instead: " + CameInsteadText(f);
}

}  // namespace

std::string CameInsteadText(const TFailure& failure) {
  std::string text = HexDump(failure.CameInstead.data(), failure.CameInstead.size());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return failure.MoreCame ? text + " ..." : text;
}

void KeepCameInstead(const TBytes& received, TFailure& failure) {
  // With 20 bytes received the first 16 are kept and MoreCame is set; with exactly 16 it stays
  // false. With none, CameInstead is empty, which Unanswered words as "nothing came".
  const std::size_t shown = std::min(received.size(), kCameInsteadShown);
  failure.CameInstead.assign(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(shown));
  failure.MoreCame = shown < received.size();
}

std::string FailureAccount(const TFailure& f) {
  // Without a default label, a compiler can warn when a new kind has no wording here.
  switch (f.Kind) {
    case TFailureKind::None: return {};
    case TFailureKind::NoModule:
      return "no module answered at any address (0 to " + std::to_string(kModuleAddresses - 1) +
             "), neither its program nor its boot loader";
    case TFailureKind::OtherDevices: return OtherDevicesText(f.Others, f.PackageType);
    case TFailureKind::NoAnswer: return Unanswered(f);
    case TFailureKind::LoaderVersion:
      return "the boot loader's version byte is " + IntToHexEven(f.Found) + ", not " + IntToHexEven(f.Expected) +
             ": this program does not write that boot loader";
    case TFailureKind::RestartUnconfirmed:
      return "the module's restart was not confirmed within " + std::to_string(f.LimitMs / 1000) + " s, after " +
             std::to_string(f.Sends) + (f.Sends == 1 ? " send" : " sends");
    case TFailureKind::PortGone: return "the adapter was pulled or the port vanished";
    case TFailureKind::PortReplaced:
      return "the port's name now reaches another device than the one the run started on";
    case TFailureKind::PortNotReopened:
      return "the port would not open again to switch the line settings: " + f.SystemWords;
    case TFailureKind::EventsStopped: return "the serial port stopped reporting received bytes";
  }
  return {};
}
