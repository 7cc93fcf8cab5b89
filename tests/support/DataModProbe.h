#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "UTrans.h"

// What the engine's tests reach inside the data module: its port and the
// sequence's slices, driven on the test's thread. Holds the module it
// probes; reads as the module does.
struct TDataModProbe {
  explicit TDataModProbe(TDataMod& mod) : Mod(mod), Comm(mod.Comm) {}

  TDataMod& Mod;
  TComm64& Comm;

  // The run, as the facade drives it.
  bool startProc() { return Mod.startProc(); }
  bool breakProc() { return Mod.breakProc(); }
  void endProc() { Mod.endProc(); }
  void waitForWorker() { Mod.waitForWorker(); }
  bool workerRunning() const { return Mod.workerRunning(); }
  bool running() const { return Mod.running(); }
  bool stopRequested() const { return Mod.stopRequested(); }
  void setTickSource(std::function<std::uint32_t()> ticks) { Mod.setTickSource(std::move(ticks)); }
  void seedKeys(std::uint32_t seed) { Mod.seedKeys(seed); }
  void setProgramsOnly(bool only) { Mod.setProgramsOnly(only); }

  // The sequence, slice by slice.
  void setStep(TStepCode code) { Mod.setStep(code); }
  TStepCode getStep() const { return Mod.getStep(); }
  TStepCode doStep() { return Mod.doStep(); }
  void setResetPhase(std::int32_t phase) { Mod.setResetPhase(phase); }
  void LinkSwitch(TBaudRate rate, bool open) { Mod.LinkSwitch(rate, open); }
  bool stepTimedOut(std::uint32_t limitMs, TStepCode onTimeout) { return Mod.stepTimedOut(limitMs, onTimeout); }
  bool tooEarlyToResend(std::uint32_t resendMs) const { return Mod.tooEarlyToResend(resendMs); }
  void ResetTimers() { Mod.ResetTimers(); }
  bool BuildBootFrame(const TBytes& payload, const TBytes& replyPayload, TBytes& frame) {
    return Mod.BuildBootFrame(payload, replyPayload, frame);
  }
  void forgetFrameKey() { Mod.forgetFrameKey(); }
  void SendFrame(const TBytes& frame) { Mod.SendFrame(frame); }
  void waitForWork(std::chrono::milliseconds interval) { Mod.waitForWork(interval); }

  // The received bytes, as the port's events hand them over.
  void CommRxCharSignal(TComm64* sender, std::int32_t count) { Mod.CommRxCharSignal(sender, count); }
  TBytes receivedBytes() const { return Mod.receivedBytes(); }
  int receivedCount() const { return Mod.receivedCount(); }

  // What the sequence holds.
  std::uint8_t address() const { return Mod.address(); }
  const TBytes& expectedReply() const { return Mod.expectedReply(); }
  std::int32_t frameKey() const { return Mod.frameKey(); }
  std::int32_t recordIndex() const { return Mod.recordIndex(); }
  std::uint32_t stepStart() const { return Mod.stepStart(); }
  std::uint32_t lastSend() const { return Mod.lastSend(); }
  const std::string& identText() const { return Mod.identText(); }
  const std::optional<TJudgement>& question() const { return Mod.question(); }
  std::int32_t percent() const { return Mod.percent(); }
  const std::string& failureReason() const { return Mod.failureReason(); }
};
