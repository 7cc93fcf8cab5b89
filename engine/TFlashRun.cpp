#include "TFlashRun.h"

#include "LogStore.h"
#include "MainThread.h"
#include "RcDane.h"

int ExitCodeOf(TRunEnd end) {
  switch (end) {
    case TRunEnd::Programmed: return kExitProgrammed;
    case TRunEnd::Declined: return kExitDeclined;
    case TRunEnd::Broken: return kExitBroken;
    case TRunEnd::Error: break;
  }
  return kExitError;
}

bool LoadPackage(const std::string& fileName, TFirmWare::TMissingFile missing) {
  return FirmWare.loadFirmWare(fileName, missing);
}

namespace {

TOpenFailure LastOpenFailure(const TComm64& comm) {
  return {comm.LastOpenFailureKind(), comm.LastOpenErrorCode(), comm.LastOpenError()};
}

}  // namespace

void TFlashRun::StartProgram() {
  MainThread().Adopt();
  RegisterBuiltinPackage();
}

void TFlashRun::setTimeScale(unsigned scale) { FMod.setTimeScale(scale); }

std::optional<TOpenFailure> TFlashRun::testPort(const std::string& device) {
  // A test belongs to no run: a worker still ending its last pass after a
  // break lets go of its device (and of the port) first.
  FMod.waitForWorker();
  TComm64& comm = FMod.Comm;
  comm.setDeviceName(device);
  AddLog("Selected COM " + device);
  const bool opened = comm.Open();
  std::optional<TOpenFailure> failure;
  if (!opened) {
    failure = LastOpenFailure(comm);
    AddLog("! Bad open COM " + device + ": " + failure->reason);
  }
  comm.Close();
  // Said only of a port that did open: the log must not read as if it had.
  if (opened) AddLog("Opened COM " + device);
  return failure;
}

std::optional<TOpenFailure> TFlashRun::start(const std::string& device) {
  FBroken = false;
  FMod.Comm.setDeviceName(device);
  if (FMod.startProc()) return std::nullopt;
  return LastOpenFailure(FMod.Comm);
}

std::optional<TAdapterLatency> TFlashRun::slowAdapter() const {
  auto facts = FMod.Comm.AdapterLatency();
  if (facts && AdapterLatencyVerdict(*facts).hint) return facts;
  return std::nullopt;
}

void TFlashRun::breakOff() {
  FBroken = true;
  FMod.breakProc();
}

TRunOutcome TFlashRun::outcome(bool declined) const {
  TRunOutcome o;
  o.lastStep = FMod.getStep();
  if (FBroken)
    o.end = TRunEnd::Broken;
  else if (declined)
    o.end = TRunEnd::Declined;
  else
    o.end = o.lastStep == TStepCode::Finished ? TRunEnd::Programmed : TRunEnd::Error;
  o.failure = FMod.failure();
  o.reason = FMod.failureReason();
  o.failedStep = FMod.failedStep();
  if (o.end == TRunEnd::Broken) {
    // What the break left on the module, for whoever reads the report later.
    const TStepCode at = o.lastStep == TStepCode::Error ? o.failedStep : o.lastStep;
    std::string left;
    if (at == TStepCode::Restart) {
      o.left = TLeftOnModule::WholeProgram;
      left = "broken off while the module's restart was awaited: the whole program was written";
    } else if (StepIs(at, TStepFlag::EraseBegun) && at != TStepCode::Finished) {
      o.left = TLeftOnModule::NoProgram;
      left =
          "broken off after the erase had begun: the module has no program now; run the programming again without "
          "unplugging it";
    }
    if (!left.empty()) o.reason = o.reason.empty() ? left : left + "; " + o.reason;
  }
  const TComm64::TDeviceLoss loss = FMod.runLoss();
  o.portLost = loss == TComm64::TDeviceLoss::Gone || loss == TComm64::TDeviceLoss::Replaced;
  o.found = FMod.found();
  o.address = FMod.address();
  o.ident = FMod.ident();
  o.others = FMod.otherDevices();
  o.recordsWritten = FMod.recordsWritten();
  o.resends = FMod.recordFramesSent() - FMod.recordsWritten();
  o.bytesSent = FMod.bytesSent();
  o.bytesReceived = FMod.bytesReceived();
  return o;
}
