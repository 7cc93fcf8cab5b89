#include "RunEnd.h"

#include "ModuleIdent.h"
#include "RunReport.h"

std::string HintFor(const TRunOutcome& run) {
  if (run.portLost)
    return "plug the adapter in again and run again; a module whose erase had begun has no program until then.";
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

std::string IdentifyText(const TRunOutcome& run) {
  std::string text = "address:       " + std::to_string(run.address) + "\n";
  if (run.found == TDataMod::TFound::BootLoaderOnly)
    return text + "program:       none: the module answers in its boot loader only\n";
  const TModuleIdent& ident = run.ident;
  text += "version:       " + ModuleVersionText(ident) + "\n";
  const auto day = ident.HasDate ? DaysFromCivil(ident.Year, ident.Month, ident.Day) : std::nullopt;
  text += "date:          " + (day ? ShortDate(*day) : std::string("none given")) + "\n";
  text += "device type:   " + std::to_string(ident.DeviceType) + "\n";
  return text;
}
