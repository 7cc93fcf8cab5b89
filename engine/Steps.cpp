#include <cmath>

#include "LogStore.h"
#include "ModuleProtocol.h"
#include "UFlasher.h"
#include "UTrans.h"

std::atomic<std::uint32_t> EraseElapsed{0};

namespace {
const std::array<std::uint8_t, 2> kAppMarker{0xFF, 0xFF};
const std::array<std::uint8_t, 2> kLoaderMarker{0xEE, 0xEE};
// The reset frame's plain payload: the guard G1 G2, then the reset opcode.
const std::string kResetPayload =
    IntToHexEven(module::kGuard1) + IntToHexEven(module::kGuard2) + IntToHexEven(module::kOpReset);
const TBytes kResetReply{module::kOpReset, module::kGuard2, module::kGuard1};
}  // namespace

TStepCode TDataMod::doStep() {
  switch (FStepCode.load()) {
    case 11: getVersionAppli(); break;
    case 15: resetIWejscieWBoot(); break;
    case 16: wejscieWBootBezAplikacji(); break;
    case 17: czytajWersjeBoota(); break;
    case 18:
      EraseElapsed = now() - FStepStart;
      czyszczeniePamieci();
      break;
    case 19: setStep(23); break;
    case 22: procZaproszeniWprog(); break;
    case 23:
      FPercent = 0;
      FRecordIndex = 0;
      setStep(22);
      break;
    case 24: progLn(); break;
    case 25: setStep(24); break;
    case 27: resetBootVornIWejscieWAppli(); break;
    default: break;
  }
  return FStepCode.load();
}

void TDataMod::getVersionAppli() {
  bool found = false;
  {
    std::lock_guard<std::mutex> guard(FRxLock);
    found = FindReply(kAppMarker, FRxBuf, FRxCount, FReplyRecord);
  }
  if (found) {
    FIdent = DecodeIdent(FReplyRecord);
    if (FIdent.TypeOk) {
      const TFirmInfo info = FirmWare.getInfo();
      TJudgement judgement = JudgeIdent(FIdent, info.Version.str(), info.Stamp.str());
      if (judgement.IdentText) FIdentText = *judgement.IdentText;
      FQuestion = judgement.Question;
      setStep(12);
      return;
    }
  }
  const std::uint32_t t = now();
  if (t - FStepStart > 1500) {
    FAddress = static_cast<std::uint8_t>(FAddress + 1);
    if (FAddress >= 16) {
      LinkSwitch(cbr57600, true);
      setStep(16);
      FAddress = 0;
      return;
    }
    FLastSend = t;
    FStepStart = t;
  }
  if (t - FLastSend >= 300) {
    FLastSend = t;
    AddLog("getVersionAppli(): Ask about version adr=" + addressHex());
    SendFrame(HexToBytes("FFFF" + addressHex() + "0280", true));
  }
}

void TDataMod::resetIWejscieWBoot() {
  if (!wOczek.empty() && matchExpected()) {
    LinkSwitch(cbr57600, true);
    setStep(17);
    return;
  }
  bool loaderRecord = false;
  {
    std::lock_guard<std::mutex> guard(FRxLock);
    loaderRecord = FindReply(kLoaderMarker, FRxBuf, FRxCount, FReplyRecord);
  }
  if (loaderRecord) {
    LinkSwitch(cbr57600, true);
    setStep(18);
    return;
  }
  if (CheckTimers(10000, 500, 2)) return;
  FLastSend = now();
  TBytes frame;
  switch (FResetPhase) {
    case 0:
      LinkSwitch(cbr19200, true);
      frame = HexToBytes("FFFF" + addressHex() + "0204", true);
      break;
    case 1:
      LinkSwitch(cbr57600, true);
      if (!BuildBootFrame(kResetPayload, kResetReply, frame)) return;
      break;
    default:
      frame = versionFrame();
      break;
  }
  const bool resetFrame = FResetPhase == 1;
  FResetPhase = FResetPhase + 1 > 2 ? 0 : FResetPhase + 1;
  AddLog("resetIWejscieWBoot(): wOczek " + HexDump(wOczek));
  SendFrame(frame);
  if (resetFrame) FReplyAwaited = true;
}

void TDataMod::wejscieWBootBezAplikacji() {
  if (!wOczek.empty() && matchExpected()) {
    setStep(17);
    return;
  }
  const std::uint32_t t = now();
  if (t - FStepStart > 3200) {
    FAddress = static_cast<std::uint8_t>(FAddress + 1);
    if (FAddress >= 16) {
      setStep(2);
      return;
    }
    FLastSend = t;
    FStepStart = t;
  }
  if (t - FLastSend < 800) return;
  FLastSend = t;
  FFrameKey = -1;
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
    setStep((versionByte & 0x7F) == 4 ? 18 : 2);
    return;
  }
  if (CheckTimers(10000, 1000, 2)) return;
  const TBytes frame = versionFrame();
  emptyReceived();
  FLastSend = now();
  AddLog("czytajWersjeBoota(): Ask about version ");
  SendFrame(frame);
}

void TDataMod::czyszczeniePamieci() {
  if (matchExpected()) {
    setStep(19);
    return;
  }
  if (CheckTimers(120000, 60000, 2)) return;
  TBytes frame;
  BuildBootFrame("01", {module::kReplyErased}, frame);
  FLastSend = now();
  AddLog("czyszczeniePamieci(): wOczek " + HexDump(wOczek));
  sendAwaitingReply(frame);
}

void TDataMod::procZaproszeniWprog() {
  if (matchExpected()) {
    setStep(24);
    return;
  }
  if (CheckTimers(10000, 1000, 2)) return;
  FFrameKey = -1;
  TBytes frame;
  BuildBootFrame("12", {module::kOpInvite}, frame);
  FLastSend = now();
  AddLog("procZaproszeniWprog(): wOczek " + HexDump(wOczek));
  sendAwaitingReply(frame);
}

TBytes TDataMod::recordFrame(const TLDane& record) {
  TBytes frame = HexToBytes("EEEE" + addressHex() + keyHex(record.Key), false);
  frame.insert(frame.end(), record.Text.begin(), record.Text.end());
  return frame;
}

void TDataMod::progLn() {
  const auto n = static_cast<std::int32_t>(LDaneList.size());
  if (n == 0) {
    setStep(27);
    return;
  }
  FPercent = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(FRecordIndex) / n * 100.0));
  if (matchExpected()) {
    if (FLastRecord) {
      setStep(27);
      return;
    }
    FRecordIndex = FRecordIndex + 1;
    setStep(25);
    ResetTimers();
  }
  if (FRecordIndex > n - 1) {
    setStep(27);
    return;
  }
  if (CheckTimers(10000, 1000, 2)) return;
  FLastRecord = false;
  TBytes frame;
  if (FFrameKey >= 0) {
    frame = FLastFrame;
  } else {
    const TLDane& record = LDaneList[static_cast<std::size_t>(FRecordIndex)];
    const bool last = FRecordIndex >= n - 1;
    TBytes expected = recordReply(record, last, FAddress);
    // wOczek still holds the reply just taken for the step before.
    if (expected == wOczek && !lineQuiet()) return;
    FLastRecord = last;
    FFrameKey = record.Key;
    frame = recordFrame(record);
    FLastFrame = frame;
    wOczek = std::move(expected);
  }
  FLastSend = now();
  AddLog("progLn(): wOczek " + HexDump(wOczek));
  sendAwaitingReply(frame);
}

TBytes TDataMod::recordReply(const TLDane& record, bool last, std::uint8_t address) {
  TBytes scrambled;
  Scramble({last ? module::kReplyLastRecordOk : module::kReplyRecordOk}, 1, record.Key, scrambled);
  return TBytes{0xEE, 0xEE, address, scrambled[0]};
}

void TDataMod::resetBootVornIWejscieWAppli() {
  if (matchExpected()) {
    setStep(28);
    return;
  }
  if (CheckTimers(10000, 2000, 28)) return;
  TBytes frame;
  BuildBootFrame("10", {module::kOpRestart}, frame);
  FLastSend = now();
  AddLog("resetBootVornIWejscieWAppli(): wOczek " + HexDump(wOczek));
  sendAwaitingReply(frame);
}
