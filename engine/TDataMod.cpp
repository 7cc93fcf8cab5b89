#include <algorithm>
#include <chrono>
#include <cstring>

#include "LogStore.h"
#include "MainThread.h"
#include "ModuleProtocol.h"
#include "TRecordWords.h"
#include "UTrans.h"

TDataMod::TDataMod(TWizardView* view) : FView(view) {
  DataModuleCreate();
  Comm.OnRxCharSignal = [this](TComm64* sender, std::int32_t count) { CommRxCharSignal(sender, count); };
  // The handler touches only the receive buffer, under its lock, so it runs
  // where the bytes are announced: the main thread (busy drawing, or in a
  // question) is not woken for every answer.
  Comm.setEventDispatch(TComm64::TEventDispatch::EventThread);
}

TDataMod::~TDataMod() {
  waitForWorker();
  Comm.Close();
}

void TDataMod::DataModuleCreate() {
  FRunning = false;
  FStopRequested = false;
  FResetPhase = 0;
  FQuestion.reset();
  FRandom.seed(static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void TDataMod::waitForWorker() {
  if (!FWorker) return;
  if (FRunning) breakProc();
  FWorker->WaitFor();
  FWorker.reset();
}

bool TDataMod::workerRunning() const { return FWorker && !FWorker->Finished(); }

bool TDataMod::testPort() {
  const std::string device = Comm.DeviceName();
  AddLog("Selected COM " + device);
  const bool opened = Comm.Open();
  if (!opened) AddLog("! Bad open COM " + device + ": " + Comm.LastOpenError());
  Comm.Close();
  // Said only of a port that did open: the log must not read as if it had.
  if (opened) AddLog("Opened COM " + device);
  return opened;
}

TOpenFailure TDataMod::lastOpenFailure() const {
  return {Comm.LastOpenFailureKind(), Comm.LastOpenErrorCode(), Comm.LastOpenError()};
}

bool TDataMod::startProc() {
  if (FRunning) return false;
  // The last worker may still be finishing its final pass; it must be gone
  // before the flags it reads are set for the new run.
  if (FWorker) {
    FWorker->WaitFor();
    FWorker.reset();
  }
  FRunning = true;
  FStopRequested = false;
  emptyReceived();
  FFailure = TFailure{};
  FFailureText.clear();
  FDeclined = false;
  FFound = TFound::Nothing;
  FOthers.clear();
  FBytesSent = 0;
  FBytesReceived = 0;
  FRecordsWritten = 0;
  FRecordFramesSent = 0;
  FRunLoss = TComm64::TDeviceLoss::None;
  // Each run's reset cycle (step 15) begins with the request to enter the
  // boot loader. Carried on from where the last run left it, the cycle would
  // spend its one reset frame while the module still runs its program, and
  // after the request it sends no other: a second run in one program would
  // never reach the boot loader.
  FResetPhase = 0;
  Comm.setBaudRate(cbr19200);
  Comm.unpinDevice();
  if (!Comm.Open()) {
    AddLog("startProc()->not Comm.Open(): Start process");
    setStep(TStepCode::Error);
    FRunning = false;
    FStopRequested = true;
    return false;
  }
  AddLog("startProc(): Start process");
  Comm.pinDevice();
  FAddress = FOnlyAddress.value_or(0);
  setStep(TStepCode::AskIdentification);
  {
    std::lock_guard<std::mutex> guard(FWakeLock);
    FWakePending = false;  // nothing from an earlier run wakes this one; its first step acts at once
  }
  FWorker = std::make_unique<TMyThr>(this);
  FWorker->Start();
  return true;
}

bool TDataMod::breakProc() {
  FStopRequested = true;
  FRunning = false;
  AddLog("breakProc(): Start procesu");
  endProc();
  return true;
}

void TDataMod::finishRun() {
  FRunLoss = Comm.DeviceLoss();
  Comm.unpinDevice();
}

void TDataMod::endProc() {
  FRunning = false;
  FStopRequested = true;
  wakeWorker();
}

void TDataMod::wakeWorker() {
  {
    std::lock_guard<std::mutex> guard(FWakeLock);
    FWakePending = true;
  }
  FWake.notify_one();
}

void TDataMod::waitForWork(std::chrono::milliseconds interval) {
  std::unique_lock<std::mutex> lock(FWakeLock);
  FWake.wait_for(lock, interval, [this] { return FWakePending; });
  FWakePending = false;
}

void TDataMod::setTimeScale(unsigned scale) {
  FClockScale = scale < 1 ? 1 : scale;
  const unsigned ticksPerMs = FClockScale;
  FTicks = [ticksPerMs] { return GetTicks() * ticksPerMs; };
}

std::chrono::milliseconds TDataMod::idleWait() const {
  const TStepTiming& timing = StepInfo(getStep()).Timing;
  if (FClockScale == 0) return std::chrono::milliseconds(timing.PollMs());
  const std::uint32_t t = now();
  std::uint32_t ticks = TStepTiming::kLongestPollMs * FClockScale;
  // A moment already past is the slice's to act on, not the sleep's.
  auto until = [&](std::uint32_t since, std::uint32_t interval) {
    const std::uint32_t elapsed = t - since;
    if (interval != 0 && elapsed <= interval) ticks = std::min(ticks, interval - elapsed + 1);
  };
  if (!FFirstSendDue) until(FLastSend, timing.ResendMs);
  until(FStepStart, timing.LimitMs);
  until(FQuietSince, kQuietMs);
  return std::chrono::milliseconds((ticks + FClockScale - 1) / FClockScale);
}

void TDataMod::setStep(TStepCode code) {
  FStepCode = code;
  FStepStart = now();
  FLastSend = 0;
  FFirstSendDue = true;
  FFrameKey = -1;
  FReplyAwaited = false;
  FQuietSince = FStepStart;
  FSends = 0;
  emptyReceived();
}

void TDataMod::fail(TFailure failure, TStepCode next) {
  failure.Step = FStepCode.load();
  FFailure = std::move(failure);
  FFailureText = FailureRecordOf(FFailure);
  AddLog("doStep(): " + FFailureText);
  setStep(next);
}

void TDataMod::emptyReceived() {
  std::lock_guard<std::mutex> guard(FRxLock);
  FRxCount = 0;
}

TBytes TDataMod::receivedBytes() const {
  std::lock_guard<std::mutex> guard(FRxLock);
  return TBytes(FRxBuf, FRxBuf + FRxCount);
}

int TDataMod::receivedCount() const {
  std::lock_guard<std::mutex> guard(FRxLock);
  return FRxCount;
}

bool TDataMod::matchExpected(std::size_t exactTail) {
  if (!FReplyAwaited) return false;
  std::lock_guard<std::mutex> guard(FRxLock);
  return MatchReply(wOczek, FRxBuf, FRxCount, exactTail);
}

void TDataMod::sendAwaitingReply(const TBytes& frame) {
  emptyReceived();
  SendFrame(frame);
  FReplyAwaited = true;
}

bool TDataMod::lineQuiet() {
  if (receivedCount() > 0) {
    emptyReceived();
    FQuietSince = now();
    return false;
  }
  return now() - FQuietSince >= kQuietMs;
}

void TDataMod::LinkSwitch(TBaudRate rate, bool open) {
  if (Comm.BaudRate() == rate && Comm.IsOpen() == open) return;
  Comm.Close();
  Comm.setBaudRate(rate);
  Comm.setParity(paNone);
  Comm.setStopbits(sb2_0);
  if (open) Comm.Open();
}

bool TDataMod::stepTimedOut(std::uint32_t limitMs, TStepCode onTimeout) {
  if (limitMs == 0 || now() - FStepStart <= limitMs) return false;
  if (onTimeout == TStepCode::Error)
    fail(unanswered(TFailureKind::NoAnswer, limitMs));
  else if (onTimeout == TStepCode::Finished)
    // Every record was acknowledged: the run ends as finished, and says
    // that the restart went unconfirmed.
    fail(unanswered(TFailureKind::RestartUnconfirmed, limitMs), onTimeout);
  else if (onTimeout != TStepCode::None)
    setStep(onTimeout);
  return true;
}

TFailure TDataMod::unanswered(TFailureKind kind, std::uint32_t limitMs) const {
  TFailure failure;
  failure.Kind = kind;
  failure.Step = FStepCode.load();
  failure.LimitMs = limitMs;
  failure.Sends = FSends;
  if (failure.Step == TStepCode::WriteRecord) {
    failure.Record = FRecordIndex + 1;
    failure.Records = static_cast<std::int32_t>(LDaneList.size());
  }
  KeepCameInstead(receivedBytes(), failure);
  return failure;
}

bool TDataMod::tooEarlyToResend(std::uint32_t resendMs) const {
  return resendMs != 0 && !FFirstSendDue && now() - FLastSend < resendMs;
}

void TDataMod::ResetTimers() {
  FStepStart = now();
  setLastSend(FStepStart);
}

std::uint16_t TDataMod::drawKey() {
  return static_cast<std::uint16_t>(std::uniform_int_distribution<unsigned>(0, 65534)(FRandom));
}

std::string TDataMod::addressHex() const { return IntToHexEven(FAddress); }

TBytes TDataMod::appFrame(std::uint8_t command) const {
  TBytes frame{0xFF, 0xFF, FAddress, 0x02, command};
  unsigned sum = 0;
  for (std::uint8_t b : frame) sum += b;
  frame.push_back(static_cast<std::uint8_t>(sum));
  return frame;
}

TBytes TDataMod::loaderReply(const TBytes& scrambledPayload) const {
  TBytes reply{0xEE, 0xEE, FAddress};
  reply.insert(reply.end(), scrambledPayload.begin(), scrambledPayload.end());
  return reply;
}

std::uint16_t TDataMod::freshBootFrame(const TBytes& payload, TBytes& frame) {
  const std::uint16_t k = drawKey();
  TBytes plain{0xEE, 0xEE, FAddress, static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)};
  plain.insert(plain.end(), payload.begin(), payload.end());
  return Scramble(plain, 6, k, frame);
}

bool TDataMod::BuildBootFrame(const TBytes& payload, const TBytes& replyPayload, TBytes& frame) {
  if (FFrameKey >= 0) {
    frame = FLastFrame;
    return false;
  }
  const std::uint16_t keyAfterFrame = freshBootFrame(payload, frame);
  FLastFrame = frame;
  TBytes scrambledReply;
  FFrameKey = Scramble(replyPayload, 1, keyAfterFrame, scrambledReply);
  wOczek = loaderReply(scrambledReply);
  return true;
}

TBytes TDataMod::versionFrame() {
  TBytes frame;
  FFrameKey = freshBootFrame({module::kOpVersion}, frame);
  return frame;
}

void TDataMod::SendFrame(const TBytes& frame) {
  if (frame.empty()) return;
  ++FSends;
  AddLog("TX:" + HexDump(frame));
  const auto size = static_cast<std::int32_t>(frame.size());
  const std::int32_t written = Comm.Write(frame.data(), size);
  if (written > 0) FBytesSent += static_cast<std::uint64_t>(written);
  if (written == size) return;
  // The step goes on as if sent (its limit ends the run), but the log must
  // not show a frame as gone that never left.
  AddLog("SendFrame(): write failed, " +
         (Comm.IsOpen() ? std::to_string(std::max(written, 0)) + " of " + std::to_string(size) + " bytes written"
                        : std::string("the port is closed")));
}

void TDataMod::CommRxCharSignal(TComm64*, std::int32_t Count) {
  if (Count <= 0) return;
  std::lock_guard<std::mutex> guard(FRxLock);
  bool appended = false;
  // Everything announced is read now: bytes left waiting in the driver would
  // be read after the next frame went out and taken for its answer.
  for (std::int32_t rest = Count; rest > 0;) {
    std::uint8_t incoming[kRxBufSize];
    // Count only what the read delivered: a short or failed read adds
    // nothing that never arrived.
    const std::int32_t got = Comm.Read(incoming, std::min(rest, kRxBufSize));
    if (got <= 0) break;
    rest -= got;
    FBytesReceived += static_cast<std::uint64_t>(got);
    AddLog("RX:" + HexDump(incoming, static_cast<std::size_t>(got)));
    // An answer is the last thing to arrive, so when the buffer is full the
    // oldest bytes (noise on a poor line, while an erase takes its time)
    // make room for the newest.
    const std::int32_t dropped = std::max(0, FRxCount + got - kRxBufSize);
    if (dropped > 0) {
      std::memmove(FRxBuf, FRxBuf + dropped, static_cast<std::size_t>(FRxCount - dropped));
      FRxCount -= dropped;
      AddLog("CommRxCharSignal(): the receive buffer is full, the oldest " + std::to_string(dropped) +
             " bytes are dropped");
    }
    std::memcpy(FRxBuf + FRxCount, incoming, static_cast<std::size_t>(got));
    FRxCount += got;
    appended = true;
  }
  if (appended) wakeWorker();
}
