#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CommTypes.h"
#include "SerialDevice.h"
#include "TThread.h"

class TComm64;
class TC32Thread;

using TNotifyEvent = std::function<void(TComm64* Sender)>;
using TC32RxCharEvent = std::function<void(TComm64* Sender, std::int32_t Count)>;
using TC32StateEvent = std::function<void(TComm64* Sender, bool State)>;
using TC32ErrorEvent = std::function<void(TComm64* Sender, std::int32_t Errors)>;

// Waits for the events of one open port and hands each batch to the main
// thread, where the port component raises its events, or raises them on
// this thread when the handlers are made for it.
class TC32Thread final : public TThread {
 public:
  using TEventHandler = std::function<void(TC32Thread* Sender, std::uint32_t EventMask)>;
  // Called on the event thread when it ends on an error, with the reason.
  using TFailureHandler = std::function<void(TC32Thread* Sender, const std::string& Reason)>;

  TC32Thread(std::shared_ptr<TSerialDevice> handle, TC32EventType events, bool onMainThread = true);
  ~TC32Thread() override;

  void SetOnEvent(TEventHandler handler) { FOnEvent = std::move(handler); }
  void SetOnFailure(TFailureHandler handler) { FOnFailure = std::move(handler); }
  void Stop();
  const std::shared_ptr<TSerialDevice>& CommHandle() const { return FCommHandle; }

 protected:
  void Execute() override;

 private:
  void DoEvent();

  const std::shared_ptr<TSerialDevice> FCommHandle;
  const bool FOnMainThread;
  std::uint32_t FEventMask = 0;
  TEventHandler FOnEvent;
  TFailureHandler FOnFailure;
};

// Inside a catch block: logs "where: reason" and answers the reason.
std::string LogCaught(const std::string& where);

// The serial port component: a device opened with four line settings, an
// event thread that announces received bytes on the main thread, and reads
// and writes bounded to 40000 ms. More than three failed transfers in a row
// close the port.
class TComm64 {
 public:
  static constexpr std::uint32_t kTransferTimeoutMs = 40000;
  static constexpr std::uint32_t kReadIntervalMs = 250;

  TComm64();
  ~TComm64();
  TComm64(const TComm64&) = delete;
  TComm64& operator=(const TComm64&) = delete;

  bool Open();
  void Close();
  bool IsOpen() const;
  std::int32_t Write(const void* buffer, std::int32_t count);
  std::int32_t Read(void* buffer, std::int32_t count);

  std::string DeviceName() const;
  void setDeviceName(const std::string& name);
  TBaudRate BaudRate() const;
  void setBaudRate(TBaudRate value);
  TParity Parity() const;
  void setParity(TParity value);
  TStopbits Stopbits() const;
  void setStopbits(TStopbits value);
  TDatabits Databits() const;
  void setDatabits(TDatabits value);
  TC32EventType MonitorEvents() const;
  void setMonitorEvents(TC32EventType value);
  std::int32_t ReadBufferSize() const;
  void setReadBufferSize(std::int32_t value);
  std::int32_t WriteBufferSize() const;
  void setWriteBufferSize(std::int32_t value);

  // Why the last Open failed, in the system's words, and its error number.
  std::string LastOpenError() const;
  int LastOpenErrorCode() const;
  TSerialDevice::TOpenFailureKind LastOpenFailureKind() const;
  std::int32_t FailCount() const { return FFailCount.load(); }
  // True when the event thread of the open port ended on an error: no byte
  // will be announced until the port is opened again.
  bool EventsFailed() const { return FEventsFailed.load(); }
  // What became of the device the port was pinned to (pinDevice): still
  // there, gone (an adapter pulled, the line's other end closed), its name
  // now reaching another device, or there but not opened again (busy in
  // another program, access refused; LastOpenError says why). Stays until
  // unpinDevice.
  enum class TDeviceLoss { None, Gone, Replaced, NotReopened };
  TDeviceLoss DeviceLoss() const;
  // What tells the open device from another that takes its name later.
  std::string DeviceIdentity() const;
  // What the last open learnt of the adapter behind the port and its
  // latency timer (AdapterLatencyVerdict judges it; the open logs it).
  std::optional<TAdapterLatency> AdapterLatency() const;
  // From here on every Open must reach the device open now, and a device
  // that went away is not opened again: a run never writes to a device it
  // did not start on. Needs an open port.
  void pinDevice();
  void unpinDevice();
  // Where the events are raised: on the main thread (the default, for
  // handlers that touch what the main thread owns) or on the port's own
  // event thread, for handlers that lock what they touch. The second saves
  // three thread switches per event. Takes effect at the next Open.
  enum class TEventDispatch { MainThread, EventThread };
  void setEventDispatch(TEventDispatch where) { FEventDispatch.store(where); }
  // The bound of one read or write; tests shorten it instead of waiting.
  void setTransferTimeoutMs(std::uint32_t ms) { FTransferTimeoutMs.store(ms); }

  TNotifyEvent OnBreakSignal;
  TC32StateEvent OnCTSSignal;
  TC32StateEvent OnDSRSignal;
  TC32ErrorEvent OnErrorSignal;
  TNotifyEvent OnRingSignal;
  TNotifyEvent OnRLSDSignal;
  TC32RxCharEvent OnRxCharSignal;
  TNotifyEvent OnRxFlagSignal;
  TNotifyEvent OnTxEmptySignal;

 private:
  void HandleEvents(TC32Thread* Sender, std::uint32_t EventMask);
  std::shared_ptr<TSerialDevice> handle() const;
  std::int32_t finishTransfer(std::int32_t result);
  void reapStoppedThreads();
  void noteAdapterLatency(std::optional<TAdapterLatency> facts);  // under FLock

  mutable std::mutex FLock;  // the handle, the thread and the settings
  std::shared_ptr<TSerialDevice> FHandle;
  std::unique_ptr<TC32Thread> FThread;
  // Threads told to stop from inside their own dispatch; joined later.
  std::vector<std::unique_ptr<TC32Thread>> FStopped;
  std::atomic<std::int32_t> FFailCount{0};
  std::atomic<TDeviceLoss> FLoss{TDeviceLoss::None};
  bool FPinned = false;  // under FLock, like the identity
  std::string FPinnedIdentity;
  std::atomic<bool> FEventsFailed{false};
  std::atomic<std::thread::id> FDispatching{};
  std::atomic<std::uint32_t> FTransferTimeoutMs{kTransferTimeoutMs};
  std::atomic<TEventDispatch> FEventDispatch{TEventDispatch::MainThread};
  friend class TComm64TestAccess;

  std::string FDeviceName = "COM2";
  TBaudRate FBaudRate = cbr2400;
  TParity FParity = paNone;
  TStopbits FStopbits = sb1_0;
  TDatabits FDatabits = da8;
  TC32EventType FMonitorEvents = kAllEvents;
  std::int32_t FReadBufferSize = 1024;
  std::int32_t FWriteBufferSize = 1024;
  TSerialDevice::TOpenError FLastOpenError;
  std::optional<TAdapterLatency> FAdapterLatency;
  std::string FLatencyLogged;  // the last line the opens logged of it
};
