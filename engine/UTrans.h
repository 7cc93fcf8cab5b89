#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "MatchReply.h"
#include "ModuleIdent.h"
#include "StepTable.h"
#include "TFailure.h"
#include "TOpenFailure.h"
#include "TStepCode.h"
#include "TThread.h"
#include "TWizardView.h"
#include "UFlasher.h"
#include "UTools.h"
#include "async64.h"

class TMyThr;

// The data module: owns the serial port and runs the programming sequence
// as a state machine over step codes, one slice per doStep.
//
// Who owns what:
// - worker only: everything under "worker state" below. While a run is on
//   only the worker thread touches it; the main thread does so only inside a
//   hand-over the worker waits for, or before the worker starts (startProc).
// - atomic: the step code, the run flags, the written share and the erase
//   time, which the worker and the main thread read at any time.
// - under FRxLock: the receive buffer and its count, appended to by the
//   port's event thread (CommRxCharSignal) and judged and emptied by the
//   worker. The worker never holds the lock across a call into Comm.
class TDataMod {
 public:
  static constexpr int kRxBufSize = 1024;
  // How long the line must be quiet before a record goes out whose
  // acknowledgement would read exactly like the one just taken: a late or
  // doubled copy of that one must not pass for the new record's.
  static constexpr std::uint32_t kQuietMs = 50;
  // The bytes at the end of a record's acknowledgement that depend on the
  // record's key: they are what tells it from the previous record's answer.
  static constexpr std::size_t kAckKeyBytes = 1;

  explicit TDataMod(TWizardView* view = nullptr);
  ~TDataMod();
  TDataMod(const TDataMod&) = delete;
  TDataMod& operator=(const TDataMod&) = delete;

  // The port: the device the next test open or run opens, a test open of it
  // (logged as the window's choice of a port is), whether it is open, why
  // its last open failed, and the adapter's latency facts after an open.
  void setDeviceName(const std::string& device) { Comm.setDeviceName(device); }
  bool testPort();
  bool portOpen() const { return Comm.IsOpen(); }
  TOpenFailure lastOpenFailure() const;
  std::optional<TAdapterLatency> adapterLatency() const { return Comm.AdapterLatency(); }

  // Starts a run on the port (false when it would not open), asks the run
  // to stop, and waits for its worker.
  bool startProc();
  bool breakProc();
  // Ends the run (if any) and waits until its worker thread has ended.
  void waitForWorker();
  bool workerRunning() const;

  // Where the run stands, read at any time.
  bool running() const { return FRunning.load(); }
  TStepCode getStep() const { return FStepCode.load(); }
  std::int32_t percent() const { return FPercent.load(); }

  // A run that only finds the module: it ends once the module answered,
  // before any question, any boot loader frame to a running program, any
  // erase or write.
  void setIdentifyOnly(bool only) { FIdentifyOnly = only; }
  // The identification asks this address alone, for one address's turn,
  // instead of each address in turn (a bench waiting for the module it
  // just wrote); nothing: every address.
  void setOnlyAddress(std::optional<std::uint8_t> address) { FOnlyAddress = address; }
  // The identification ends where, with no program answering, it would
  // turn to the boot loader, before its first frame: a bench asks running
  // programs only, and never sends a boot loader frame to a module it did
  // not mean to write.
  void setProgramsOnly(bool only) { FProgramsOnly = only; }
  // The protocol clock: the system's, `scale` times faster for a simulated
  // module that answers at that pace.
  void setTimeScale(unsigned scale);
  // Tests drive the step limits with a tick source of their own.
  void setTickSource(std::function<std::uint32_t()> ticks) {
    FTicks = std::move(ticks);
    FClockScale = 0;
  }

  // What the last run saw, read once its worker has ended; those the window
  // reads while a run is on say so.
  using TFound = TModuleFound;
  // What the last run found at address(); ident() for a running program.
  TFound found() const { return FFound; }
  std::uint8_t address() const { return FAddress; }
  const TModuleIdent& ident() const { return FIdent; }
  // Programs of another device type that answered the last run's
  // identification, one entry an address.
  const std::vector<TOtherDevice>& otherDevices() const { return FOthers; }
  // The last run's traffic: bytes both ways, records acknowledged (read by
  // the window while the worker writes them), and record frames sent (the
  // difference is the resends).
  std::uint64_t bytesSent() const { return FBytesSent.load(); }
  std::uint64_t bytesReceived() const { return FBytesReceived.load(); }
  std::int32_t recordsWritten() const { return FRecordsWritten.load(); }
  std::int32_t recordFramesSent() const { return FRecordFramesSent.load(); }
  // Why the last run ended in an error, or why its restart went
  // unconfirmed (kind None otherwise), and its plain English account as the
  // log has it; read once the worker has ended, or while the window shows
  // the error (the worker waits for it then).
  const TFailure& failure() const { return FFailure; }
  const std::string& failureReason() const { return FFailureText; }
  // The step whose failure that was (None when there was none).
  TStepCode failedStep() const { return FFailure.Step; }
  // The package is newer than the module's program, as the question's
  // wording says; read while the question is put.
  bool packageNewer() const { return FPackageNewer; }
  // The operator answered No to the last run's question; read on the main
  // thread, where the answer is given.
  bool declined() const { return FDeclined; }
  // What became of the device the last run was pinned to; read once its
  // worker has ended.
  TComm64::TDeviceLoss runLoss() const { return FRunLoss.load(); }

 private:
  friend class TMyThr;
  // Tests reach the sequence's slices and the port through it (tests/support).
  friend struct TDataModProbe;

  void DataModuleCreate();
  void endProc();
  // The run's end, on its worker as it ends: the pin of the device lasts one
  // run, so the next port test or run may open any device; what became of
  // the device is kept for the run's outcome (runLoss).
  void finishRun();
  void setStep(TStepCode code);
  void CommRxCharSignal(TComm64* Sender, std::int32_t Count);
  TStepCode doStep();

  // Helpers of the steps.
  void LinkSwitch(TBaudRate rate, bool open);
  // True when the step has lasted longer than `limitMs` (0: no limit); it
  // then enters `onTimeout` unless that is None.
  bool stepTimedOut(std::uint32_t limitMs, TStepCode onTimeout);
  // True when the last send is younger than `resendMs`; never before the
  // step's first send.
  bool tooEarlyToResend(std::uint32_t resendMs) const;
  void ResetTimers();
  // A boot loader frame with `payload` under a fresh key and the reply it
  // calls for; while the key is kept, the same frame again (answers false).
  bool BuildBootFrame(const TBytes& payload, const TBytes& replyPayload, TBytes& frame);
  void forgetFrameKey() { FFrameKey = -1; }
  void SendFrame(const TBytes& frame);

  // The worker's view of the run.
  bool stopRequested() const { return FStopRequested.load(); }
  void setPercent(std::int32_t value) { FPercent = value; }
  std::uint32_t eraseElapsed() const { return FEraseElapsed.load(); }
  const TBytes& expectedReply() const { return wOczek; }
  std::int32_t frameKey() const { return FFrameKey; }
  std::int32_t recordIndex() const { return FRecordIndex; }
  std::uint32_t stepStart() const { return FStepStart; }
  std::uint32_t lastSend() const { return FLastSend; }
  const std::string& identText() const { return FIdentText; }
  // The judgement the version question is worded from, while it is pending.
  const std::optional<TJudgement>& question() const { return FQuestion; }
  void clearQuestion() { FQuestion.reset(); }
  // The cycle of step 15 starts at its first phase with every run; tests
  // start it where they need.
  void setResetPhase(std::int32_t phase) { FResetPhase = phase; }
  TWizardView* View() const { return FView; }
  // Tests draw the frame keys from a generator of a known seed.
  void seedKeys(std::uint32_t seed) { FRandom.seed(seed); }

  // The worker's sleep between passes: at most `interval`, ended at once by
  // bytes put into the receive buffer or by a stop request, so that an
  // answer is judged as soon as it is in.
  void waitForWork(std::chrono::milliseconds interval);
  // How long the worker may sleep when nothing arrives. On the system's
  // clock: until the step's next resend, limit or quiet-line moment, at most
  // 100 ms (the erase gauge moves at that rate), so that waiting for a
  // module costs a few wake-ups a second. On a test's own clock, whose pace
  // is unknown: the step's poll interval (TStepTiming::PollMs).
  std::chrono::milliseconds idleWait() const;

  // Received bytes, under the receive lock.
  TBytes receivedBytes() const;
  int receivedCount() const;

  // The port, for the data module's whole life; its event thread feeds the
  // receive buffer (CommRxCharSignal).
  TComm64 Comm;

  // Step operations, one slice each.
  void getVersionAppli();
  void resetIWejscieWBoot();
  void wejscieWBootBezAplikacji();
  void czytajWersjeBoota();
  void czyszczeniePamieci();
  void procZaproszeniWprog();
  void progLn();
  void resetBootVornIWejscieWAppli();

  // The shape of the steps that send a frame and wait for its reply: Wait
  // when the step has nothing to do now (also after it moved on at its
  // limit), Send when its frame is due.
  enum class TAwait { Replied, Wait, Send };
  TAwait awaitReply(const TStepTiming& timing);
  // The step's limit has passed (it has moved on) or its resend is not due.
  bool nothingToSendNow(const TStepTiming& timing);
  // Steps 11 and 16: the next address once the window is over; false when
  // all sixteen were tried.
  bool nextAddressWhenDue(std::uint32_t windowMs);

  std::uint32_t now() const { return FTicks(); }
  // The step's resend intervals count from `t` on.
  void setLastSend(std::uint32_t t) {
    FLastSend = t;
    FFirstSendDue = false;
  }
  std::uint16_t drawKey();
  // `exactTail`: see MatchReply; a record's acknowledgement passes kAckKeyBytes.
  bool matchExpected(std::size_t exactTail = 0);
  // Empties the received bytes, sends a frame whose reply is wOczek and
  // from then on takes that reply as the answer to it.
  void sendAwaitingReply(const TBytes& frame);
  // True once the line has been quiet for kQuietMs; bytes that arrive
  // meanwhile are dropped and restart the wait.
  bool lineQuiet();
  void emptyReceived();
  // Logs the failure, keeps it for the front ends and enters `next`.
  void fail(TFailure failure, TStepCode next = TStepCode::Error);
  // Why a step that waited for an answer up to its limit ends the run.
  TFailure unanswered(TFailureKind kind, std::uint32_t limitMs) const;
  // Only programs of another device type answered the identification.
  TFailure otherDevicesOnly() const;
  // Ends the run at once when the port can bring no answer any more.
  bool portLost(TStepCode step);
  void wakeWorker();
  TBytes appFrame(std::uint8_t command) const;
  TBytes recordFrame(const TLDane& record) const;
  TBytes loaderReply(const TBytes& scrambledPayload) const;
  TBytes recordReply(const TLDane& record, bool last) const;
  // EE EE, the address, a fresh key and the payload scrambled under it;
  // answers the key the scrambling leaves.
  std::uint16_t freshBootFrame(const TBytes& payload, TBytes& frame);
  TBytes versionFrame();
  std::string addressHex() const;

  TWizardView* FView = nullptr;
  std::function<std::uint32_t()> FTicks = GetTicks;
  unsigned FClockScale = 1;  // ticks per ms of the system's clock; 0: a clock of a test's own
  std::unique_ptr<TMyThr> FWorker;

  // Atomic.
  std::atomic<TStepCode> FStepCode{TStepCode::None};
  std::atomic<bool> FRunning{false};
  std::atomic<bool> FStopRequested{false};
  std::atomic<std::int32_t> FPercent{0};
  std::atomic<std::uint32_t> FEraseElapsed{0};  // ms spent so far in the erase step
  std::atomic<TComm64::TDeviceLoss> FRunLoss{TComm64::TDeviceLoss::None};

  // Under FRxLock.
  mutable std::mutex FRxLock;
  std::uint8_t FRxBuf[kRxBufSize] = {};
  std::int32_t FRxCount = 0;

  // The worker's wake-up: bytes arrived or a stop was asked for.
  std::mutex FWakeLock;
  std::condition_variable FWake;
  bool FWakePending = false;

  // Worker state.
  std::mt19937 FRandom;
  std::uint32_t FStepStart = 0;
  std::uint32_t FLastSend = 0;
  // Set on step entry: the step's first slice sends whatever the tick
  // counter reads. The counter counts from the system's start and wraps, so
  // FLastSend's 0 alone would hold the first send back for up to a resend
  // interval (a minute for the erase) on a freshly started system.
  bool FFirstSendDue = true;
  std::int32_t FRecordIndex = 0;
  bool FLastRecord = false;
  TReplyRecord FReplyRecord;
  TBytes FLastFrame;
  TBytes wOczek;
  std::int32_t FResetPhase = 0;
  std::int32_t FFrameKey = 0;
  std::uint8_t FAddress = 0;
  // wOczek answers a frame sent in this step: set when that frame went out,
  // cleared by setStep, so that no expected reply outlives its step.
  bool FReplyAwaited = false;
  // Since when no byte has arrived while a record waits for a quiet line.
  std::uint32_t FQuietSince = 0;
  TModuleIdent FIdent;
  std::string FIdentText;
  std::optional<TJudgement> FQuestion;
  bool FPackageNewer = false;
  bool FDeclined = false;  // main thread: set in the question's hand-over, cleared before a run
  TFailure FFailure;
  std::string FFailureText;
  bool FIdentifyOnly = false;
  bool FProgramsOnly = false;
  std::optional<std::uint8_t> FOnlyAddress;
  std::vector<TOtherDevice> FOthers;
  TFound FFound = TFound::Nothing;
  std::atomic<std::uint64_t> FBytesSent{0}, FBytesReceived{0};
  // Read by the window while the worker writes them (its progress, and the
  // result of a run broken off before its worker has stopped).
  std::atomic<std::int32_t> FRecordsWritten{0}, FRecordFramesSent{0};
  std::int32_t FSends = 0;  // frames sent since the step (for 24: the record) began
};

// The worker thread of one run: calls doStep when bytes arrive, when a step
// was just entered, and at the latest every 20 ms, and shows each change of
// step on the window.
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
  void showAddressIfAsked();

  TDataMod* const FMod;
  TStepCode FShownScan = TStepCode::None;  // the scan whose address was shown last
  std::uint8_t FShownAddress = 0;
};
