#include "TFailure.h"

#include <algorithm>

#include "StepTable.h"

namespace {

std::string Unanswered(const TFailure& f) {
  std::string what;
  switch (f.Step) {
    case TStepCode::ResetIntoLoader: what = "the module did not enter its boot loader"; break;
    case TStepCode::ReadLoaderVersion: what = "the boot loader did not tell its version"; break;
    case TStepCode::EraseMemory: what = "the erase was not confirmed"; break;
    case TStepCode::InviteProgramming: what = "the boot loader did not take the invitation to programming"; break;
    case TStepCode::WriteRecord:
      what = "record " + std::to_string(f.Record) + " of " + std::to_string(f.Records) + " was not acknowledged";
      break;
    default: what = std::string(StepInfo(f.Step).Meaning) + ": no answer"; break;
  }
  std::string text = what + " within " + std::to_string(f.LimitMs / 1000) + " s, after " + std::to_string(f.Sends) +
                     (f.Sends == 1 ? " send" : " sends");
  if (f.CameInstead.empty()) return text + "; nothing came";
  std::string bytes = HexDump(f.CameInstead.data(), f.CameInstead.size());
  while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  return text + "; came instead: " + bytes + (f.MoreCame ? " ..." : "");
}

}  // namespace

void KeepCameInstead(const TBytes& received, TFailure& failure) {
  const std::size_t shown = std::min(received.size(), kCameInsteadShown);
  failure.CameInstead.assign(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(shown));
  failure.MoreCame = shown < received.size();
}

std::string FailureAccount(const TFailure& f) {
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
