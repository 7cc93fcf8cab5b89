#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "MatchReply.h"
#include "ModuleIdent.h"
#include "TStepCode.h"
#include "TThread.h"
#include "TWizardView.h"
#include "UFlasher.h"
#include "UTools.h"
#include "async64.h"

class TMyThr;

// The data module: owns the serial port and runs the programming sequence
// as a state machine over step codes, one slice per doStep.
class TDataMod {
 public:
  static constexpr int kRxBufSize = 1024;
  // How long the line must be quiet before a record goes out whose
  // acknowledgement would read exactly like the one just taken: a late or
  // doubled copy of that one must not pass for the new record's.
  static constexpr std::uint32_t kQuietMs = 50;

  explicit TDataMod(TWizardView* view = nullptr);
  ~TDataMod();
  TDataMod(const TDataMod&) = delete;
  TDataMod& operator=(const TDataMod&) = delete;

  TComm64 Comm;

  void DataModuleCreate();
  bool startProc();
  bool breakProc();
  void endProc();
  void setStep(TStepCode code);
  TStepCode getStep() const { return FStepCode.load(); }
  void CommRxCharSignal(TComm64* Sender, std::int32_t Count);
  TStepCode doStep();

  // Step operations, one slice each.
  void getVersionAppli();
  void resetIWejscieWBoot();
  void wejscieWBootBezAplikacji();
  void czytajWersjeBoota();
  void czyszczeniePamieci();
  void procZaproszeniWprog();
  void progLn();
  void resetBootVornIWejscieWAppli();

  // Helpers of the steps.
  void LinkSwitch(TBaudRate rate, bool open);
  bool CheckTimers(std::uint32_t overallLimit, std::uint32_t resendInterval, TStepCode timeoutStep);
  void ResetTimers();
  bool BuildBootFrame(const std::string& payloadHex, const TBytes& replyPayload, TBytes& frame);
  void SendFrame(const TBytes& frame);

  TWizardView* View() const { return FView; }
  void setView(TWizardView* view) { FView = view; }
  // Tests drive the step limits with a tick source of their own.
  void setTickSource(std::function<std::uint32_t()> ticks) { FTicks = std::move(ticks); }
  // Ends the run (if any) and waits until its worker thread has ended.
  void waitForWorker();
  bool workerRunning() const;

  // Received bytes, under the receive lock.
  TBytes receivedBytes() const;
  int receivedCount() const;

  std::atomic<bool> FRunning{false};
  std::atomic<bool> FStopRequested{false};
  bool FLastRecord = false;
  std::atomic<TStepCode> FStepCode{0};
  std::uint32_t FStepStart = 0;
  std::uint32_t FLastSend = 0;
  std::uint8_t FRxBuf[kRxBufSize] = {};
  std::int32_t FRxCount = 0;
  std::int32_t FRecordIndex = 0;
  TReplyRecord FReplyRecord;
  TBytes FLastFrame;
  TBytes wOczek;
  std::int32_t FResetPhase = 0;
  std::int32_t FFrameKey = 0;
  std::atomic<std::int32_t> FPercent{0};
  std::uint8_t FAddress = 0;
  // wOczek answers a frame sent in this step: set when that frame went out,
  // cleared by setStep, so that no expected reply outlives its step.
  bool FReplyAwaited = false;
  // Since when no byte has arrived while a record waits for a quiet line.
  std::uint32_t FQuietSince = 0;

  TModuleIdent FIdent;
  std::string FIdentText;
  std::string FQuestion;

 private:
  std::uint32_t now() const { return FTicks(); }
  std::uint16_t drawKey();
  bool matchExpected();
  // Empties the received bytes, sends a frame whose reply is wOczek and
  // from then on takes that reply as the answer to it.
  void sendAwaitingReply(const TBytes& frame);
  // True once the line has been quiet for kQuietMs; bytes that arrive
  // meanwhile are dropped and restart the wait.
  bool lineQuiet();
  static TBytes recordReply(const TLDane& record, bool last, std::uint8_t address);
  TBytes recordFrame(const TLDane& record);
  void emptyReceived();
  std::string addressHex() const;
  static std::string keyHex(std::uint16_t key);
  TBytes versionFrame();
  // EE EE, the address, a fresh key and the payload scrambled under it;
  // answers the key the scrambling leaves.
  std::uint16_t freshBootFrame(const std::string& payloadHex, TBytes& frame);

  TWizardView* FView = nullptr;
  std::function<std::uint32_t()> FTicks = GetTicks;
  std::mt19937 FRandom;
  mutable std::mutex FRxLock;
  std::unique_ptr<TMyThr> FWorker;
};

// The worker thread of one run: calls doStep every 20 ms (2 ms once writing
// has begun) and shows each change of step on the window.
class TMyThr final : public TThread {
 public:
  explicit TMyThr(TDataMod* mod) : FMod(mod) {}
  ~TMyThr() override { WaitFor(); }

 protected:
  void Execute() override;

 private:
  void ShowEngineStep();
  void ShowFinished();
  void ShowProgress();
  void SetEraseGauge();
  void AskConfirmation();

  TDataMod* const FMod;
};

// Milliseconds spent so far in the erase step.
extern std::atomic<std::uint32_t> EraseElapsed;
