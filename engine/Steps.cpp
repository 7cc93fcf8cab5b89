#include <algorithm>
#include <cmath>
#include <utility>

#include "LogStore.h"
#include "ModuleProtocol.h"
#include "StepTable.h"
#include "UFlasher.h"
#include "UTrans.h"

namespace {

using C = TStepCode;

const std::array<std::uint8_t, 2> kAppMarker{0xFF, 0xFF};
const std::array<std::uint8_t, 2> kLoaderMarker{0xEE, 0xEE};
// The reset frame's plain payload: the guard G1 G2, then the reset opcode;
// its reply carries the opcode first and the guard reversed.
const TBytes kResetPayload{module::kGuard1, module::kGuard2, module::kOpReset};
const TBytes kResetReply{module::kOpReset, module::kGuard2, module::kGuard1};

const TStepTiming& TimingOf(TStepCode code) { return StepInfo(code).Timing; }

}  // namespace

bool TDataMod::portLost(TStepCode step) {
  const TStepTiming& timing = StepInfo(step).Timing;
  if (timing.OnTimeout == C::None) return false;  // not a step that waits for the module
  TFailure failure;
  switch (Comm.DeviceLoss()) {
    case TComm64::TDeviceLoss::Gone: failure.Kind = TFailureKind::PortGone; break;
    case TComm64::TDeviceLoss::Replaced: failure.Kind = TFailureKind::PortReplaced; break;
    case TComm64::TDeviceLoss::NotReopened:
      failure.Kind = TFailureKind::PortNotReopened;
      failure.SystemWords = Comm.LastOpenError();
      break;
    case TComm64::TDeviceLoss::None:
      // A step that falls to another at its limit (the address scan) reopens
      // the port there, which starts a new event thread.
      if (Comm.EventsFailed() && timing.OnTimeout == C::Error) failure.Kind = TFailureKind::EventsStopped;
      break;
  }
  if (failure.Kind == TFailureKind::None) return false;
  // No answer can arrive any more: waiting for the limit would only hide
  // why. The restart's limit ends the run as finished (every record was
  // acknowledged), and so does this.
  fail(std::move(failure), timing.OnTimeout == C::Finished ? C::Finished : C::Error);
  return true;
}

TStepCode TDataMod::doStep() {
  const TStepCode step = FStepCode.load();
  if (portLost(step)) return FStepCode.load();
  switch (step) {
    case C::AskIdentification: getVersionAppli(); break;
    case C::ResetIntoLoader: resetIWejscieWBoot(); break;
    case C::EnterLoaderWithoutApp: wejscieWBootBezAplikacji(); break;
    case C::ReadLoaderVersion: czytajWersjeBoota(); break;
    case C::EraseMemory:
      FEraseElapsed = now() - FStepStart;
      czyszczeniePamieci();
      break;
    case C::EraseDone: setStep(C::PrepareWriting); break;
    case C::InviteProgramming: procZaproszeniWprog(); break;
    case C::PrepareWriting:
      FPercent = 0;
      FRecordIndex = 0;
      setStep(C::InviteProgramming);
      break;
    case C::WriteRecord: progLn(); break;
    case C::RecordDone: setStep(C::WriteRecord); break;
    case C::Restart: resetBootVornIWejscieWAppli(); break;
    default: break;
  }
  return FStepCode.load();
}

TDataMod::TAwait TDataMod::awaitReply(const TStepTiming& timing) {
  if (matchExpected()) return TAwait::Replied;
  if (nothingToSendNow(timing)) return TAwait::Wait;
  return TAwait::Send;
}

bool TDataMod::nothingToSendNow(const TStepTiming& timing) {
  return stepTimedOut(timing.LimitMs, timing.OnTimeout) || tooEarlyToResend(timing.ResendMs);
}

TFailure TDataMod::otherDevicesOnly() const {
  TFailure failure(TFailureKind::OtherDevices);
  failure.Others = FOthers;
  failure.PackageType = FirmWare.getInfo().DevType.str();
  return failure;
}

bool TDataMod::nextAddressWhenDue(std::uint32_t windowMs) {
  const std::uint32_t t = now();
  if (t - FStepStart <= windowMs) return true;
  if (FOnlyAddress) return false;
  FAddress = static_cast<std::uint8_t>(FAddress + 1);
  if (FAddress >= kModuleAddresses) return false;
  setLastSend(t);
  FStepStart = t;
  return true;
}

void TDataMod::getVersionAppli() {
  bool found = false;
  {
    std::lock_guard<std::mutex> guard(FRxLock);
    found = FindReply(kAppMarker, FRxBuf, FRxCount, FReplyRecord);
  }
  if (found) {
    FIdent = DecodeIdent(FReplyRecord);
    if (!FIdent.TypeOk) {
      // Not judged, as if nothing had come; but what answered is kept (by
      // the address its record carries: it stays among the received bytes
      // while the next addresses are asked), so that nobody is told that
      // no device answered.
      const std::uint8_t address = FReplyRecord.Bytes[2];
      const bool known = std::any_of(FOthers.begin(), FOthers.end(),
                                     [address](const TOtherDevice& other) { return other.Address == address; });
      if (!known) {
        FOthers.push_back({address, DecodeAnyIdent(FReplyRecord)});
        AddLog("getVersionAppli(): a device of type " + std::to_string(FIdent.DeviceType) +
               " answered at adr=" + IntToHexEven(address));
      }
    }
    if (FIdent.TypeOk) {
      FFound = TFound::Application;
      if (FIdentifyOnly) {
        AddLog("getVersionAppli(): identified, nothing more to do");
        endProc();
        return;
      }
      const TFirmInfo info = FirmWare.getInfo();
      TJudgement judgement = JudgeIdent(FIdent, info.Version.str(), info.Stamp.str());
      if (judgement.IdentText) FIdentText = *judgement.IdentText;
      FPackageNewer = judgement.Newer;
      FQuestion = std::move(judgement);
      setStep(C::AwaitAnswer);
      return;
    }
  }
  const TStepTiming& timing = TimingOf(C::AskIdentification);
  if (!nextAddressWhenDue(timing.LimitMs)) {
    if (FIdentifyOnly && !FOthers.empty()) {
      // Finding out only: a running program of another device gets no
      // boot loader frame.
      fail(otherDevicesOnly());
      return;
    }
    LinkSwitch(cbr57600, true);
    setStep(timing.OnTimeout);
    FAddress = 0;
    if (FProgramsOnly) {
      // Before the boot loader's entry sends its first frame.
      AddLog("getVersionAppli(): no program answered, nothing more to do");
      endProc();
    }
    return;
  }
  if (!tooEarlyToResend(timing.ResendMs)) {
    setLastSend(now());
    AddLog("getVersionAppli(): Ask about version adr=" + addressHex());
    SendFrame(appFrame(module::kAppIdentify));
  }
}

void TDataMod::resetIWejscieWBoot() {
  if (!wOczek.empty() && matchExpected()) {
    LinkSwitch(cbr57600, true);
    setStep(C::ReadLoaderVersion);
    return;
  }
  bool loaderRecord = false;
  {
    std::lock_guard<std::mutex> guard(FRxLock);
    loaderRecord = FindReply(kLoaderMarker, FRxBuf, FRxCount, FReplyRecord);
  }
  if (loaderRecord) {
    LinkSwitch(cbr57600, true);
    setStep(C::EraseMemory);
    return;
  }
  const TStepTiming& timing = TimingOf(C::ResetIntoLoader);
  if (nothingToSendNow(timing)) return;
  setLastSend(now());
  TBytes frame;
  switch (FResetPhase) {
    case 0:
      LinkSwitch(cbr19200, true);
      frame = appFrame(module::kAppEnterLoader);
      break;
    case 1:
      LinkSwitch(cbr57600, true);
      if (!BuildBootFrame(kResetPayload, kResetReply, frame)) return;
      break;
    default: frame = versionFrame(); break;
  }
  const bool resetFrame = FResetPhase == 1;
  FResetPhase = FResetPhase + 1 > 2 ? 0 : FResetPhase + 1;
  AddLog("resetIWejscieWBoot(): wOczek " + HexDump(wOczek));
  SendFrame(frame);
  if (resetFrame) FReplyAwaited = true;
}

void TDataMod::wejscieWBootBezAplikacji() {
  if (!wOczek.empty() && matchExpected()) {
    FFound = TFound::BootLoaderOnly;
    if (FIdentifyOnly) {
      AddLog("wejscieWBootBezAplikacji(): a boot loader answered, nothing more to do");
      endProc();
      return;
    }
    setStep(C::ReadLoaderVersion);
    return;
  }
  const TStepTiming& timing = TimingOf(C::EnterLoaderWithoutApp);
  if (!nextAddressWhenDue(timing.LimitMs)) {
    fail(FOthers.empty() ? TFailure(TFailureKind::NoModule) : otherDevicesOnly(), timing.OnTimeout);
    return;
  }
  if (tooEarlyToResend(timing.ResendMs)) return;
  setLastSend(now());
  forgetFrameKey();
  TBytes frame;
  BuildBootFrame(kResetPayload, kResetReply, frame);
  AddLog("wejscieWBootBezAplikacji(): wOczek " + HexDump(wOczek));
  SendFrame(frame);
  FReplyAwaited = true;
}

void TDataMod::czytajWersjeBoota() {
  bool answered = false;
  std::uint8_t versionByte = 0;
  {
    std::lock_guard<std::mutex> guard(FRxLock);
    for (int p = 0; p + 1 < FRxCount; ++p) {
      if (FRxBuf[p] != 0xEE || FRxBuf[p + 1] != 0xEE) continue;
      if (FRxCount >= 9 && p + 3 < FRxCount) {
        // From the address byte on: the buffer form reads the byte after it.
        TBytes plain;
        Descramble(FRxBuf + p + 2, 1, 1, static_cast<std::uint16_t>(FFrameKey), plain);
        versionByte = plain[0];
        answered = true;
      }
      break;
    }
  }
  if (answered) {
    LinkSwitch(cbr57600, true);
    if ((versionByte & 0x7F) == (module::kLoaderVersion[0] & 0x7F))
      setStep(C::EraseMemory);
    else {
      TFailure failure(TFailureKind::LoaderVersion);
      failure.Found = versionByte;
      failure.Expected = module::kLoaderVersion[0];
      fail(std::move(failure));
    }
    return;
  }
  const TStepTiming& timing = TimingOf(C::ReadLoaderVersion);
  if (nothingToSendNow(timing)) return;
  const TBytes frame = versionFrame();
  emptyReceived();
  setLastSend(now());
  AddLog("czytajWersjeBoota(): Ask about version ");
  SendFrame(frame);
}

void TDataMod::czyszczeniePamieci() {
  switch (awaitReply(TimingOf(C::EraseMemory))) {
    case TAwait::Replied: setStep(C::EraseDone); return;
    case TAwait::Wait: return;
    case TAwait::Send: break;
  }
  TBytes frame;
  BuildBootFrame({module::kOpErase}, {module::kReplyErased}, frame);  // the same frame again after the first
  setLastSend(now());
  AddLog("czyszczeniePamieci(): wOczek " + HexDump(wOczek));
  sendAwaitingReply(frame);
}

void TDataMod::procZaproszeniWprog() {
  switch (awaitReply(TimingOf(C::InviteProgramming))) {
    case TAwait::Replied: setStep(C::WriteRecord); return;
    case TAwait::Wait: return;
    case TAwait::Send: break;
  }
  forgetFrameKey();  // a new key every time
  TBytes frame;
  BuildBootFrame({module::kOpInvite}, {module::kOpInvite}, frame);
  setLastSend(now());
  AddLog("procZaproszeniWprog(): wOczek " + HexDump(wOczek));
  sendAwaitingReply(frame);
}

TBytes TDataMod::recordFrame(const TLDane& record) const {
  TBytes frame(5 + record.Text.size());
  frame[0] = 0xEE;
  frame[1] = 0xEE;
  frame[2] = FAddress;
  frame[3] = static_cast<std::uint8_t>(record.Key >> 8);
  frame[4] = static_cast<std::uint8_t>(record.Key);
  std::copy(record.Text.begin(), record.Text.end(), frame.begin() + 5);
  return frame;
}

TBytes TDataMod::recordReply(const TLDane& record, bool last) const {
  TBytes scrambled;
  Scramble({last ? module::kReplyLastRecordOk : module::kReplyRecordOk}, 1, record.Key, scrambled);
  return TBytes{0xEE, 0xEE, FAddress, scrambled[0]};
}

void TDataMod::progLn() {
  const auto n = static_cast<std::int32_t>(LDaneList.size());
  if (n == 0) {
    setStep(C::Restart);
    return;
  }
  FPercent = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(FRecordIndex) / n * 100.0));
  if (matchExpected(kAckKeyBytes)) {
    if (FLastRecord) {
      FRecordsWritten = n;
      setStep(C::Restart);
      return;
    }
    FRecordIndex = FRecordIndex + 1;
    FRecordsWritten = FRecordIndex;
    setStep(C::RecordDone);
    ResetTimers();
  }
  if (FRecordIndex > n - 1) {
    setStep(C::Restart);
    return;
  }
  // Right after an acknowledgement this always waits: ResetTimers has just
  // set the last send. The limit is per record: the step restarts for each.
  const TStepTiming& timing = TimingOf(C::WriteRecord);
  if (nothingToSendNow(timing)) return;
  FLastRecord = false;
  TBytes frame;
  if (FFrameKey >= 0) {
    frame = FLastFrame;  // a repeat: the expected reply stays
  } else {
    const TLDane& record = LDaneList[static_cast<std::size_t>(FRecordIndex)];
    const bool last = FRecordIndex >= n - 1;
    TBytes expected = recordReply(record, last);
    // wOczek still holds the reply just taken for the step before. Where a
    // late or doubled copy of it would pass for this record's answer, the
    // frame waits until the line has been quiet.
    if (!wOczek.empty() && MatchReply(expected, wOczek.data(), static_cast<int>(wOczek.size()), kAckKeyBytes) &&
        !lineQuiet())
      return;
    FLastRecord = last;
    FFrameKey = record.Key;
    frame = recordFrame(record);
    FLastFrame = frame;
    wOczek = std::move(expected);
  }
  setLastSend(now());
  ++FRecordFramesSent;
  AddLog("progLn(): wOczek " + HexDump(wOczek));
  sendAwaitingReply(frame);
}

void TDataMod::resetBootVornIWejscieWAppli() {
  switch (awaitReply(TimingOf(C::Restart))) {
    case TAwait::Replied: setStep(C::Finished); return;
    case TAwait::Wait: return;  // at the limit this has entered 28, not an error
    case TAwait::Send: break;
  }
  TBytes frame;
  BuildBootFrame({module::kOpRestart}, {module::kOpRestart}, frame);
  setLastSend(now());
  AddLog("resetBootVornIWejscieWAppli(): wOczek " + HexDump(wOczek));
  sendAwaitingReply(frame);
}
