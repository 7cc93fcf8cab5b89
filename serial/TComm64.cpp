/*
 * Runs one serial port: Open obtains a device by name, applies the stored settings and starts an
 * event thread, whose events HandleEvents passes on to the signals. Read and Write go straight to
 * the device and count failures in a row, which end in Close. FLock guards the settings, the
 * device and the threads, and is released before waiting for a thread. A pinned port accepts only
 * the device it was pinned to, and FLoss keeps why that device was lost.
 */
#include "async64.h"

#include <cerrno>
#include <system_error>

#include "DeviceRegistry.h"
#include "LogStore.h"
#include "MainThread.h"

TComm64::TComm64() = default;

// Close may have set a thread aside instead of waiting for it, so those are collected afterwards.
TComm64::~TComm64() {
  Close();
  reapStoppedThreads();
}

// The caller gets its own reference, so a transfer runs without the lock and its device stays
// alive even if Close drops FHandle meanwhile.
std::shared_ptr<TSerialDevice> TComm64::handle() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FHandle;
}

bool TComm64::IsOpen() const { return handle() != nullptr; }

bool TComm64::Open() {
  FFailCount.store(0);
  // Must run before FLock is taken: Close locks it too, and a std::mutex cannot be locked twice by
  // one thread.
  Close();
  reapStoppedThreads();
  try {
    std::lock_guard<std::mutex> guard(FLock);
    // A recorded loss is final until pinDevice or unpinDevice resets it; until then no device is
    // even looked for.
    if (FPinned && FLoss.load() != TDeviceLoss::None) {
      // What ended the pinned device stays the reason.
      if (FLoss.load() != TDeviceLoss::NotReopened)
        FLastOpenError = {ENODEV, std::generic_category().message(ENODEV), TSerialDevice::TOpenFailureKind::NotFound};
      return false;
    }
    auto device = OpenSerialDevice(FDeviceName, FLastOpenError);
    if (!device) {
      // The device a run started on cannot be reached again: gone only when
      // the system says it is not there; a port busy in another program or
      // refused is no pulled adapter.
      if (FPinned) FLoss.store(FLastOpenError.absent() ? TDeviceLoss::Gone : TDeviceLoss::NotReopened);
      return false;
    }
    if (FPinned && device->Identity() != FPinnedIdentity) {
      // The name now leads elsewhere (another adapter, a reused link or
      // pseudo-terminal): not a byte goes to it.
      FLoss.store(TDeviceLoss::Replaced);
      // The loss (Replaced) tells what happened; the reason stays the
      // system's words, as for every other open that failed.
      FLastOpenError = {ENODEV, std::generic_category().message(ENODEV), TSerialDevice::TOpenFailureKind::Other};
      return false;
    }
    noteAdapterLatency(device->AdapterLatency());
    device->SetQueueSizes(FReadBufferSize, FWriteBufferSize);
    device->SetTimeouts(kReadIntervalMs);
    device->SetBaudRate(BaudRateValue(FBaudRate));
    device->SetParity(ParityValue(FParity));
    device->SetStopBits(StopBitsValue(FStopbits));
    device->SetByteSize(ByteSizeValue(FDatabits));
    FHandle = device;
    FThread = std::make_unique<TC32Thread>(device, FMonitorEvents, FEventDispatch.load() == TEventDispatch::MainThread);
    // Both callbacks are set before Start, so that the thread cannot meet an event or a failure
    // without them.
    FThread->SetOnEvent([this](TC32Thread* sender, std::uint32_t mask) { HandleEvents(sender, mask); });
    FThread->SetOnFailure([this](TC32Thread*, const std::string&) { FEventsFailed.store(true); });
    // Cleared before Start; clearing it later could wipe out a failure the new thread has just
    // reported.
    FEventsFailed.store(false);
    FThread->Start();
    return true;
  } catch (...) {
    LogCaught("TComm64::Open");
    return false;
  }
}

// Called with FLock held. The facts are replaced at each open, even when the log line is not
// repeated.
void TComm64::noteAdapterLatency(std::optional<TAdapterLatency> facts) {
  FAdapterLatency = std::move(facts);
  if (!FAdapterLatency) return;
  // Said once for as long as it stays the same: a run reopens its port at
  // each change of the line's settings.
  const std::string line = AdapterLatencyVerdict(*FAdapterLatency).logLine;
  if (line.empty() || line == FLatencyLogged) return;
  FLatencyLogged = line;
  AddLog(line);
}

std::optional<TAdapterLatency> TComm64::AdapterLatency() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FAdapterLatency;
}

// Takes the thread out under the lock, so that only one caller ends it, then waits with the lock
// released, because an event handler may need it to read a property.
void TComm64::Close() {
  std::shared_ptr<TSerialDevice> device;
  std::unique_ptr<TC32Thread> thread;
  {
    std::lock_guard<std::mutex> guard(FLock);
    device = FHandle;
    thread = std::move(FThread);
  }
  if (!device) return;
  try {
    if (thread) {
      thread->Terminate();
      thread->Stop();
      if (FDispatching.load() == std::this_thread::get_id()) {
        // Called from one of our event handlers: the thread waits for this
        // very handler, so it ends after the handler has returned.
        std::lock_guard<std::mutex> guard(FLock);
        FStopped.push_back(std::move(thread));
      } else {
        // On the main thread this keeps serving hand-overs; a dispatch that
        // runs meanwhile still finds the port open.
        thread->WaitFor();
      }
    }
    {
      std::lock_guard<std::mutex> guard(FLock);
      // Another thread may have opened the port again during the wait; its new device must stay.
      if (FHandle == device) FHandle.reset();
      if (FPinned && device->GoneNow()) {
        // The exchange succeeds only while no loss is recorded, so an earlier reason such as
        // Replaced is kept.
        TDeviceLoss none = TDeviceLoss::None;
        FLoss.compare_exchange_strong(none, TDeviceLoss::Gone);
      }
    }
    // Other threads may still hold the device from handle(); this ends their pending transfers.
    device->Cancel();
    device->Purge();
  } catch (...) {
    LogCaught("TComm64::Close");
  }
}

// Waits for the threads Close set aside. The list is swapped out under the lock and waited for
// outside it, since a handler still finishing may need the lock.
void TComm64::reapStoppedThreads() {
  if (FDispatching.load() == std::this_thread::get_id()) return;  // they wait for us
  std::vector<std::unique_ptr<TC32Thread>> stopped;
  {
    std::lock_guard<std::mutex> guard(FLock);
    stopped.swap(FStopped);
  }
  for (auto& thread : stopped) thread->WaitFor();
}

// Counts failures in a row, with 0 bytes or a closed port as failures too. The fourth closes the
// port: fetch_add returns 3, and 3 + 1 > 3. One successful transfer starts the count again.
std::int32_t TComm64::finishTransfer(std::int32_t result) {
  if (result > 0) {
    FFailCount.store(0);
  } else if (FFailCount.fetch_add(1) + 1 > 3) {
    Close();
  }
  return result;
}

std::int32_t TComm64::Write(const void* buffer, std::int32_t count) {
  // A count below 1 is turned away before the failure count is touched; Read does the same but
  // returns -1.
  if (count < 1) return -2;
  std::int32_t result = -1;
  try {
    if (auto device = handle())
      result = device->Write(static_cast<const std::uint8_t*>(buffer), count, FTransferTimeoutMs.load());
  } catch (...) {
    LogCaught("TComm64::Write");
  }
  return finishTransfer(result);
}

std::int32_t TComm64::Read(void* buffer, std::int32_t count) {
  if (count < 1) return -1;
  std::int32_t result = -1;
  try {
    if (auto device = handle())
      result = device->Read(static_cast<std::uint8_t*>(buffer), count, FTransferTimeoutMs.load());
  } catch (...) {
    LogCaught("TComm64::Read");
  }
  return finishTransfer(result);
}

// Runs the signals for one event mask, in the fixed order below. It asks the sender's own device,
// not FHandle, which may have changed since.
void TComm64::HandleEvents(TC32Thread* Sender, std::uint32_t EventMask) {
  const auto& device = Sender->CommHandle();
  TSerialDevice::TStatus status;
  if (!device->ClearError(status)) status = TSerialDevice::TStatus{};  // nothing is known to be waiting
  // Marks this thread as dispatching, so that a Close from a handler does not wait for itself. The
  // former value is put back at the end, which keeps an outer dispatch marked after a nested one.
  const auto previous = FDispatching.exchange(std::this_thread::get_id());
  try {
    if ((EventMask & EV_RXCHAR) && OnRxCharSignal) OnRxCharSignal(this, static_cast<std::int32_t>(status.inQueue));
    if ((EventMask & EV_RXFLAG) && OnRxFlagSignal) OnRxFlagSignal(this);
    if ((EventMask & EV_CTS) && OnCTSSignal) {
      std::uint32_t lines = 0;
      // Without a readable line state there is no level to report, so the signal is left out.
      if (device->ModemStatus(lines)) OnCTSSignal(this, (lines & MS_CTS_ON) != 0);
    }
    if ((EventMask & EV_BREAK) && OnBreakSignal) OnBreakSignal(this);
    if ((EventMask & EV_DSR) && OnDSRSignal) OnDSRSignal(this, !status.dsrHold);
    if ((EventMask & EV_ERR) && OnErrorSignal) OnErrorSignal(this, status.errors);
    if ((EventMask & EV_RING) && OnRingSignal) OnRingSignal(this);
    if ((EventMask & EV_RLSD) && OnRLSDSignal) OnRLSDSignal(this);
    if ((EventMask & EV_TXEMPTY) && OnTxEmptySignal) OnTxEmptySignal(this);
  } catch (...) {
    LogCaught("TComm64: an event handler");  // a failing handler ends this dispatch only
  }
  FDispatching.store(previous);
}

// The properties, read under the lock the setters take.
std::string TComm64::DeviceName() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FDeviceName;
}

TBaudRate TComm64::BaudRate() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FBaudRate;
}

TParity TComm64::Parity() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FParity;
}

TStopbits TComm64::Stopbits() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FStopbits;
}

TDatabits TComm64::Databits() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FDatabits;
}

TC32EventType TComm64::MonitorEvents() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FMonitorEvents;
}

std::int32_t TComm64::ReadBufferSize() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FReadBufferSize;
}

std::int32_t TComm64::WriteBufferSize() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FWriteBufferSize;
}

// A recorded loss comes first. Otherwise the open device is asked, but the answer is not stored
// here; Close records it. An unpinned port reports None.
TComm64::TDeviceLoss TComm64::DeviceLoss() const {
  const TDeviceLoss loss = FLoss.load();
  if (loss != TDeviceLoss::None) return loss;
  std::lock_guard<std::mutex> guard(FLock);
  return FPinned && FHandle && FHandle->Gone() ? TDeviceLoss::Gone : TDeviceLoss::None;
}

// Empty both for a closed port and for a device the system tells nothing about.
std::string TComm64::DeviceIdentity() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FHandle ? FHandle->Identity() : std::string();
}

// Call it while the port is open. Pinned when closed, the identity is empty, and a later device
// with an identity of its own would count as Replaced.
void TComm64::pinDevice() {
  std::lock_guard<std::mutex> guard(FLock);
  FPinned = true;
  FPinnedIdentity = FHandle ? FHandle->Identity() : std::string();
  FLoss.store(TDeviceLoss::None);
}

void TComm64::unpinDevice() {
  std::lock_guard<std::mutex> guard(FLock);
  FPinned = false;
  FPinnedIdentity.clear();
  FLoss.store(TDeviceLoss::None);
}

std::string TComm64::LastOpenError() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FLastOpenError.reason;
}

int TComm64::LastOpenErrorCode() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FLastOpenError.code;
}

TSerialDevice::TOpenFailureKind TComm64::LastOpenFailureKind() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FLastOpenError.kind;
}

// Takes effect at the next Open; an open port stays on its device.
void TComm64::setDeviceName(const std::string& name) {
  std::lock_guard<std::mutex> guard(FLock);
  FDeviceName = name;
}

// The line settings take effect at once on an open port.
void TComm64::setBaudRate(TBaudRate value) {
  std::lock_guard<std::mutex> guard(FLock);
  FBaudRate = value;
  if (FHandle) FHandle->SetBaudRate(BaudRateValue(value));
}

void TComm64::setParity(TParity value) {
  std::lock_guard<std::mutex> guard(FLock);
  FParity = value;
  if (FHandle) FHandle->SetParity(ParityValue(value));
}

void TComm64::setStopbits(TStopbits value) {
  std::lock_guard<std::mutex> guard(FLock);
  FStopbits = value;
  if (FHandle) FHandle->SetStopBits(StopBitsValue(value));
}

void TComm64::setDatabits(TDatabits value) {
  std::lock_guard<std::mutex> guard(FLock);
  FDatabits = value;
  if (FHandle) FHandle->SetByteSize(ByteSizeValue(value));
}

void TComm64::setMonitorEvents(TC32EventType value) {
  std::lock_guard<std::mutex> guard(FLock);
  // Drops bits outside the nine known events: 0x3FF becomes 0x1FF. A running event thread keeps
  // the set it was created with until the port is reopened.
  FMonitorEvents = value & kAllEvents;
}

// Only stored here, as is the write size below; Open hands both to the device.
void TComm64::setReadBufferSize(std::int32_t value) {
  std::lock_guard<std::mutex> guard(FLock);
  FReadBufferSize = value;
}

void TComm64::setWriteBufferSize(std::int32_t value) {
  std::lock_guard<std::mutex> guard(FLock);
  FWriteBufferSize = value;
}
