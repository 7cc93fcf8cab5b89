#include "TFlashRun.h"

#include "CheckSignature.h"
#include "LogStore.h"
#include "MainThread.h"
#include "RcDane.h"
#include "TRecordWords.h"
#include "Sha256.h"
#include "UTrans.h"

std::string PackageLogLine(const TPackage& p) {
  const bool told = p.Signature.State != TSignatureState::BuiltIn &&
                    (p.Signature.State != TSignatureState::NoKey || p.Signature.Present);
  return "package: " + (p.FileName.empty() ? std::string("built-in") : p.FileName) + ", version " + p.Version +
         ", stamp " + p.Stamp + ", " + std::to_string(p.Records) + " records, SHA-256 " + p.Sha256 +
         (told ? ", " + SignatureRecordOf(p.Signature) : std::string());
}

std::string ResultLogLine(TRunEnd end, const std::string& reason) {
  return "result: " + RunEndRecordOf(end) + (reason.empty() ? std::string() : ": " + reason);
}

int ExitCodeOf(TRunEnd end) {
  switch (end) {
    case TRunEnd::Programmed: return kExitProgrammed;
    case TRunEnd::Declined: return kExitDeclined;
    case TRunEnd::Broken: return kExitBroken;
    case TRunEnd::Error: break;
  }
  return kExitError;
}

namespace {

TPackage& Loaded() {
  static TPackage package;
  return package;
}

}  // namespace

TPackageLoad LoadPackage(const std::string& fileName, const TTrust& trust) {
  TPackageLoad load;
  Loaded() = {};
  if (!FirmWare.loadFirmWare(fileName)) {
    load.Refusal = FirmWare.refusalFacts();
    return load;
  }
  const TFirmInfo info = FirmWare.getInfo();
  // The bytes checked are the bytes loaded: the file is not read again.
  TSignatureCheck signature;
  if (info.Source == 0) {
    signature = CheckSignature(FirmWare.bytes(), fileName, trust);
  } else {
    signature.State = TSignatureState::BuiltIn;
  }
  if (signature.State == TSignatureState::Refused) {
    if (!trust.AllowUnsigned) {
      // Nothing of a refused package stays where a run could send it.
      LDaneList.clear();
      load.Refusal.Kind = TRefusedAs::Signature;
      load.Refusal.File = fileName;
      load.Refusal.Signature = std::move(signature);
      return load;
    }
    signature.State = TSignatureState::Overridden;
  }
  TPackage& p = Loaded();
  p.Signature = std::move(signature);
  p.FileName = info.Source == 0 ? info.FileName.str() : std::string();
  p.Version = info.Version.str();
  p.Stamp = info.Stamp.str();
  p.DevType = info.DevType.str();
  p.Records = LDaneList.size();
  for (const TLDane& record : LDaneList) p.DataBytes += RecordDataLength(record);
  p.Bytes = FirmWare.bytes().size();
  p.Sha256 = Sha256Hex(FirmWare.bytes().data(), FirmWare.bytes().size());
  load.Package = p;
  return load;
}

const TPackage& LoadedPackage() { return Loaded(); }

std::string PackageDate(const std::string& stamp) {
  const long long seconds = TextToInt(stamp, 0);
  long long days = seconds / 86400;
  if (seconds < 0 && seconds % 86400 != 0) --days;
  return ShortDate(days);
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

TFlashRun::TFlashRun(TWizardView* view) : FMod(std::make_unique<TDataMod>(view)) {}
TFlashRun::~TFlashRun() = default;

void TFlashRun::setTimeScale(unsigned scale) {
  // The clock is the worker's: one still ending its last pass after a break
  // keeps the clock it had.
  FMod->waitForWorker();
  FMod->setTimeScale(scale);
}
void TFlashRun::setTickSource(std::function<std::uint32_t()> ticks) { FMod->setTickSource(std::move(ticks)); }
void TFlashRun::setIdentifyOnly(bool only) { FMod->setIdentifyOnly(only); }
void TFlashRun::setOnlyAddress(std::optional<std::uint8_t> address) { FMod->setOnlyAddress(address); }
bool TFlashRun::running() const { return FMod->running(); }
bool TFlashRun::portOpen() const { return FMod->Comm.IsOpen(); }
bool TFlashRun::workerRunning() const { return FMod->workerRunning(); }
TStepCode TFlashRun::step() const { return FMod->getStep(); }
std::int32_t TFlashRun::percent() const { return FMod->percent(); }
std::int32_t TFlashRun::recordsWritten() const { return FMod->recordsWritten(); }
bool TFlashRun::packageNewer() const { return FMod->packageNewer(); }
void TFlashRun::waitForWorker() { FMod->waitForWorker(); }
const TFailure& TFlashRun::failure() const { return FMod->failure(); }
const std::string& TFlashRun::failureReason() const { return FMod->failureReason(); }

std::optional<TOpenFailure> TFlashRun::testPort(const std::string& device) {
  // A test belongs to no run: a worker still ending its last pass after a
  // break lets go of its device (and of the port) first.
  FMod->waitForWorker();
  TComm64& comm = FMod->Comm;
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
  FMod->Comm.setDeviceName(device);
  if (FMod->startProc()) return std::nullopt;
  return LastOpenFailure(FMod->Comm);
}

std::optional<TAdapterLatency> TFlashRun::slowAdapter() const {
  auto facts = FMod->Comm.AdapterLatency();
  if (facts && AdapterLatencyVerdict(*facts).hint) return facts;
  return std::nullopt;
}

void TFlashRun::breakOff() {
  FBroken = true;
  FMod->breakProc();
}

TLeftOnModule LeftOnModuleAt(TStepCode at) {
  if (at == TStepCode::Restart) return TLeftOnModule::WholeProgram;
  if (StepIs(at, TStepFlag::EraseBegun) && at != TStepCode::Finished) return TLeftOnModule::NoProgram;
  return TLeftOnModule::Untouched;
}

TRunOutcome TFlashRun::outcome(bool declined) const {
  TRunOutcome o;
  o.lastStep = FMod->getStep();
  if (FBroken)
    o.end = TRunEnd::Broken;
  else if (declined)
    o.end = TRunEnd::Declined;
  else
    o.end = o.lastStep == TStepCode::Finished ? TRunEnd::Programmed : TRunEnd::Error;
  o.failure = FMod->failure();
  o.reason = FMod->failureReason();
  o.failedStep = FMod->failedStep();
  if (o.end == TRunEnd::Broken) {
    // What the break left on the module, for whoever reads the report later.
    const TStepCode at = o.lastStep == TStepCode::Error ? o.failedStep : o.lastStep;
    o.left = LeftOnModuleAt(at);
    const std::string left = LeftOnModuleRecordOf(o.left);
    if (!left.empty()) o.reason = o.reason.empty() ? left : left + "; " + o.reason;
  }
  const TComm64::TDeviceLoss loss = FMod->runLoss();
  o.portLost = loss == TComm64::TDeviceLoss::Gone || loss == TComm64::TDeviceLoss::Replaced;
  o.found = FMod->found();
  o.address = FMod->address();
  o.ident = FMod->ident();
  o.others = FMod->otherDevices();
  o.recordsWritten = FMod->recordsWritten();
  o.resends = FMod->recordFramesSent() - FMod->recordsWritten();
  o.bytesSent = FMod->bytesSent();
  o.bytesReceived = FMod->bytesReceived();
  return o;
}
