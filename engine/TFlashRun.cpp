/*
 * Loads and checks a firmware package, then drives a TDataMod worker through one run and condenses
 * what it leaves into a TRunOutcome. LoadPackage comes before a run, because the worker sends the
 * records that loading puts in LDaneList. The calling thread starts the worker, serves its
 * hand-overs until it ends, waits for it and only then reads the results. The package facts are
 * held once for the whole process, while the break flag belongs to the run object and is cleared
 * at each start.
 */
#include "TFlashRun.h"

#include <algorithm>

#include "CheckSignature.h"
#include "LogStore.h"
#include "MainThread.h"
#include "RcDane.h"
#include "TRecordWords.h"
#include "Sha256.h"
#include "UTrans.h"

std::string PackageLogLine(const TPackage& p) {
  // The signature goes unmentioned for a built-in package, and also where there is neither a key
  // to check with nor a signature; a signature present without a key is still logged.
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
  // Emptied before anything can fail, so after a refusal LoadedPackage() shows no earlier package.
  // The DataBytes sum below also relies on starting from zero here.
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
    // The refusal is kept as Overridden rather than dropped, so PackageLogLine still tells of it.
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
  // Division truncates toward zero, so a negative stamp is moved down to its own day: -1 gives 0,
  // then -1, while -86400 divides evenly and stays -1.
  if (seconds < 0 && seconds % 86400 != 0) --days;
  return ShortDate(days);
}

void TFlashRun::StartProgram() {
  MainThread().Adopt();
  RegisterBuiltinPackage();
}

TFlashRun::TFlashRun(TWizardView* view) : FMod(std::make_unique<TDataMod>(view)) {}
// Destroying FMod breaks off a run still going, waits for its worker and closes the port.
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
void TFlashRun::setProgramsOnly(bool only) { FMod->setProgramsOnly(only); }
bool TFlashRun::running() const { return FMod->running(); }
bool TFlashRun::portOpen() const { return FMod->portOpen(); }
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
  FMod->setDeviceName(device);
  if (FMod->testPort()) return std::nullopt;
  return FMod->lastOpenFailure();
}

std::optional<TOpenFailure> TFlashRun::start(const std::string& device) {
  FBroken = false;
  FMod->setDeviceName(device);
  if (FMod->startProc()) return std::nullopt;
  return FMod->lastOpenFailure();
}

TRunOutcome TFlashRun::run(const std::string& device, const TRunFollow& follow) {
  // Marked before the start, so that without keepLog the lines of a failed opening are dropped
  // too.
  const TLogStore::TMark logged = LogStore().Mark();
  const auto breakRequested = [&follow](TStepCode at) { return follow.breakRequested && follow.breakRequested(at); };
  TRunOutcome o;
  if (auto failure = start(device)) {
    o.notOpened = std::move(failure);
    o.lastStep = FMod->getStep();
  } else {
    if (follow.opened) follow.opened();
    while (FMod->workerRunning()) {
      // Hand-overs and the worker's end wake this at once; the interval only
      // bounds how late a break request is seen.
      MainThread().ServeFor(std::chrono::milliseconds(200));
      // A break is made at most once, and only while the run is still going: a request seen after
      // the worker has ended its run leaves that result as it is.
      if (!FBroken && FMod->running() && breakRequested(FMod->getStep())) breakOff();
    }
    // The worker must be gone before outcome() reads the fields it was writing.
    FMod->waitForWorker();
    // A No that came with a break request is the break: a console's Ctrl-C
    // ends the question without an answer.
    if (FMod->declined() && breakRequested(FMod->getStep())) FBroken = true;
    o = outcome();
  }
  if (!follow.keepLog) LogStore().DropSince(logged);
  return o;
}

bool TFlashRun::Pause(std::chrono::milliseconds span, const std::function<bool()>& breakRequested) {
  const auto until = std::chrono::steady_clock::now() + span;
  for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
    if (breakRequested && breakRequested()) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    // The remainder is cut to whole milliseconds, so the last 0.4 ms would become a wait of 0; the
    // added one prevents spinning. The cap of 200 ms bounds how late a break is noticed.
    MainThread().ServeFor(std::min(left + std::chrono::milliseconds(1), std::chrono::milliseconds(200)));
  }
  // Asked once more, since a break can come during the last slice, or the span may be zero and the
  // loop never entered.
  return !(breakRequested && breakRequested());
}

std::optional<TAdapterLatency> TFlashRun::slowAdapter() const {
  auto facts = FMod->adapterLatency();
  if (facts && AdapterLatencyVerdict(*facts).hint) return facts;
  return std::nullopt;
}

void TFlashRun::breakOff() {
  // Set before the worker is stopped; verdict() then says Broken whatever step the worker ends in.
  FBroken = true;
  FMod->breakProc();
}

TLeftOnModule LeftOnModuleAt(TStepCode at) {
  // progLn enters Restart after the last acknowledged record, so this step is told apart before
  // the erase flag is looked at.
  if (at == TStepCode::Restart) return TLeftOnModule::WholeProgram;
  if (StepIs(at, TStepFlag::EraseBegun) && at != TStepCode::Finished) return TLeftOnModule::NoProgram;
  return TLeftOnModule::Untouched;
}

TRunEnd TFlashRun::verdict() const {
  // Tested before declined(), because run() sets FBroken for a No that came with a break request,
  // and both hold then.
  if (FBroken) return TRunEnd::Broken;
  if (FMod->declined()) return TRunEnd::Declined;
  return FMod->getStep() == TStepCode::Finished ? TRunEnd::Programmed : TRunEnd::Error;
}

TRunOutcome TFlashRun::outcome() const {
  TRunOutcome o;
  o.lastStep = FMod->getStep();
  o.end = verdict();
  o.failure = FMod->failure();
  o.reason = FMod->failureReason();
  o.failedStep = FMod->failedStep();
  if (o.end == TRunEnd::Broken) {
    // What the break left on the module, for whoever reads the report later.
    const TStepCode at = o.lastStep == TStepCode::Error ? o.failedStep : o.lastStep;
    // Error itself says nothing of how far the run got, so the step that failed decides: a failure
    // in WriteRecord is judged as WriteRecord.
    o.left = LeftOnModuleAt(at);
    const std::string left = LeftOnModuleRecordOf(o.left);
    // What is left on the module comes first, followed by the failure's own reason if there is
    // one.
    if (!left.empty()) o.reason = o.reason.empty() ? left : left + "; " + o.reason;
  }
  const TComm64::TDeviceLoss loss = FMod->runLoss();
  // NotReopened does not count as lost: there the device is still present.
  o.portLost = loss == TComm64::TDeviceLoss::Gone || loss == TComm64::TDeviceLoss::Replaced;
  o.found = FMod->found();
  o.address = FMod->address();
  o.ident = FMod->ident();
  o.others = FMod->otherDevices();
  o.recordsWritten = FMod->recordsWritten();
  // Frames sent beyond the acknowledged records: 103 frames for 100 written records make 3
  // resends.
  o.resends = FMod->recordFramesSent() - FMod->recordsWritten();
  o.bytesSent = FMod->bytesSent();
  o.bytesReceived = FMod->bytesReceived();
  return o;
}
