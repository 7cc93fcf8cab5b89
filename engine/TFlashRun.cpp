#include "TFlashRun.h"

#include "LogStore.h"

int ExitCodeOf(TRunEnd end) {
  switch (end) {
    case TRunEnd::Programmed: return kExitProgrammed;
    case TRunEnd::Declined: return kExitDeclined;
    case TRunEnd::Broken: return kExitBroken;
    case TRunEnd::Error: break;
  }
  return kExitError;
}

bool LoadPackage(const std::string& fileName, std::string& why) {
  const bool loaded = FirmWare.loadFirmWare(fileName);
  why = loaded ? std::string() : FirmWare.refusal();
  return loaded;
}

bool TFlashRun::testPort(const std::string& device) {
  TComm64& comm = FMod.Comm;
  comm.setDeviceName(device);
  AddLog("Selected COM " + device);
  const bool opened = comm.Open();
  if (!opened) AddLog("! Bad open COM " + device);
  comm.Close();
  AddLog("Opened COM " + device);
  return opened;
}

bool TFlashRun::start(const std::string& device) {
  FBroken = false;
  FMod.Comm.setDeviceName(device);
  return FMod.startProc();
}

void TFlashRun::breakOff() {
  FBroken = true;
  FMod.breakProc();
}

TRunEnd TFlashRun::end(bool declined) const {
  if (FBroken) return TRunEnd::Broken;
  if (declined) return TRunEnd::Declined;
  return FMod.getStep() == TStepCode::Finished ? TRunEnd::Programmed : TRunEnd::Error;
}
