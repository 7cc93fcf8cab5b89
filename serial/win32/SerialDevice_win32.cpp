// Serial devices on Windows: overlapped file I/O on COM devices, each read
// and write with a request of its own, and an event thread that waits on
// WaitCommEvent. No wait is unbounded: an adapter pulled out in the middle
// of a transfer must not hold a thread, and with it the program, for ever.
#include "SerialDevice.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "CommRequest.h"
#include "CommTypes.h"
#include "LogStore.h"
#include "FtdiRegistry.h"
#include "PortNames.h"
#include "Win32Device.h"
#include "async64.h"

namespace {

constexpr DWORD kLongestWaitMs = TComm64::kTransferTimeoutMs;
// How long a cancelled request may take to end before it is given up.
constexpr DWORD kCancelWaitMs = 1000;
// How often a waiting event thread asks whether the device is still there:
// a pending event wait is not always ended when the device goes.
constexpr DWORD kHealthCheckMs = 500;

// The line the protocol needs whatever the port was left with: every byte
// value passes as it is (0x11 and 0x13 are data, not XON and XOFF; no byte
// is dropped or replaced), nothing holds the output back (the module's cable
// has no handshake lines), a line error does not stop the transfers, and
// DTR and RTS stay on for cables whose level converters draw on them.
void MakeRaw(DCB& dcb) {
  dcb.fBinary = TRUE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fTXContinueOnXoff = TRUE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE;
}

class TWin32Device final : public TSerialDevice {
 public:
  TWin32Device(HANDLE handle, std::string name, std::string identity)
      : FHandle(handle),
        FName(std::move(name)),
        FIdentity(std::move(identity)),
        FCancel(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        FStop(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        FEventRequest(std::make_unique<TCommRequest>()) {}

  ~TWin32Device() override {
    endEventRequest();
    ::CloseHandle(FHandle);
    for (auto& request : FAbandoned) {
      // Leaked on purpose: the system may still complete a request that
      // ignored its cancellation, and it would write into freed memory.
      if (!request->ended()) static_cast<void>(request.release());
    }
    if (FCancel) ::CloseHandle(FCancel);
    if (FStop) ::CloseHandle(FStop);
  }

  bool eventsOk() const { return FCancel && FStop && FEventRequest->ok(); }
  HANDLE handle() const { return FHandle; }

  // The whole line discipline, with the four settings as they are.
  void SetLine() {
    change([](DCB&) {});
  }

  void SetQueueSizes(std::int32_t readSize, std::int32_t writeSize) override {
    ::SetupComm(FHandle, static_cast<DWORD>(readSize), static_cast<DWORD>(writeSize));
  }

  void SetTimeouts(std::uint32_t readIntervalMs) override {
    COMMTIMEOUTS t{};
    ::GetCommTimeouts(FHandle, &t);
    t.ReadIntervalTimeout = readIntervalMs;
    t.ReadTotalTimeoutMultiplier = 0;
    t.ReadTotalTimeoutConstant = 0;
    t.WriteTotalTimeoutMultiplier = 0;
    t.WriteTotalTimeoutConstant = 0;
    ::SetCommTimeouts(FHandle, &t);
  }

  void SetBaudRate(std::uint32_t rate) override {
    change([&](DCB& d) { d.BaudRate = rate; });
  }
  void SetParity(std::uint8_t parity) override {
    change([&](DCB& d) { d.Parity = parity; });
  }
  void SetStopBits(std::uint8_t stopBits) override {
    change([&](DCB& d) { d.StopBits = stopBits; });
  }
  void SetByteSize(std::uint8_t byteSize) override {
    change([&](DCB& d) { d.ByteSize = byteSize; });
  }

  std::int32_t Write(const std::uint8_t* buffer, std::int32_t count, std::uint32_t timeoutMs) override {
    if (count < 1 || ended()) return -1;
    auto request = std::make_unique<TCommRequest>(static_cast<std::size_t>(count));
    if (!request->ok()) return -1;
    std::memcpy(request->data(), buffer, static_cast<std::size_t>(count));
    const BOOL done = ::WriteFile(FHandle, request->data(), static_cast<DWORD>(count), nullptr, request->overlapped());
    return finish(request, done, timeoutMs);
  }

  std::int32_t Read(std::uint8_t* buffer, std::int32_t count, std::uint32_t timeoutMs) override {
    if (count < 1 || ended()) return -1;
    auto request = std::make_unique<TCommRequest>(static_cast<std::size_t>(count));
    if (!request->ok()) return -1;
    const BOOL done = ::ReadFile(FHandle, request->data(), static_cast<DWORD>(count), nullptr, request->overlapped());
    const std::int32_t got = finish(request, done, timeoutMs);
    if (got > 0) std::memcpy(buffer, request->data(), static_cast<std::size_t>(got));
    return got;
  }

  void Cancel() override { ::SetEvent(FCancel); }

  void Purge() override { ::PurgeComm(FHandle, PURGE_RXABORT | PURGE_RXCLEAR); }

  void SetEventMask(std::uint32_t eventMask) override { ::SetCommMask(FHandle, eventMask); }

  TWait WaitEvent(std::uint32_t timeoutMs, std::uint32_t& occurred) override {
    occurred = 0;
    const DWORD bound = std::min<DWORD>(timeoutMs, kLongestWaitMs);
    if (FGone.load()) return waitForStop(bound);
    if (!FOutstanding) {
      *FEventRequest->mask() = 0;
      ::ResetEvent(FEventRequest->event());
      if (::WaitCommEvent(FHandle, FEventRequest->mask(), FEventRequest->overlapped())) {
        occurred = *FEventRequest->mask();
        return occurred != 0 ? TWait::Events : TWait::Timeout;
      }
      const DWORD code = ::GetLastError();
      if (code != ERROR_IO_PENDING) return afterFailedWait(code, bound);
      FOutstanding = true;
    }
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
      const auto elapsed = static_cast<DWORD>(std::min<ULONGLONG>(::GetTickCount64() - start, bound));
      if (elapsed >= bound) return TWait::Timeout;  // the request stays outstanding
      const HANDLE waits[2] = {FStop, FEventRequest->event()};
      switch (::WaitForMultipleObjects(2, waits, FALSE, std::min(bound - elapsed, kHealthCheckMs))) {
        case WAIT_OBJECT_0: return TWait::Stopped;
        case WAIT_OBJECT_0 + 1: {
          FOutstanding = false;
          DWORD ignored = 0;
          if (!::GetOverlappedResult(FHandle, FEventRequest->overlapped(), &ignored, FALSE))
            return afterFailedWait(::GetLastError(), bound);
          occurred = *FEventRequest->mask();
          return occurred != 0 ? TWait::Events : TWait::Timeout;
        }
        case WAIT_TIMEOUT:
          if (!stillThere()) return waitForStop(bound - elapsed);
          break;
        default: return waitForStop(bound);  // a failing wait must not spin
      }
    }
  }

  void StopEvents() override { ::SetEvent(FStop); }

  bool ClearError(TStatus& status) override {
    DWORD errors = 0;
    COMSTAT stat{};
    status = TStatus{};
    if (!::ClearCommError(FHandle, &errors, &stat)) {
      noteGone(::GetLastError());
      return false;
    }
    status.inQueue = stat.cbInQue;
    status.errors = static_cast<std::int32_t>(errors | FUnreportedErrors.exchange(0));
    status.dsrHold = stat.fDsrHold != 0;
    return true;
  }

  bool ModemStatus(std::uint32_t& lines) override {
    DWORD status = 0;
    if (!::GetCommModemStatus(FHandle, &status)) {
      noteGone(::GetLastError());
      return false;
    }
    lines = status;
    return true;
  }

  std::string Identity() const override { return FIdentity; }
  std::optional<TAdapterLatency> AdapterLatency() const override { return FLatency; }
  void setAdapterLatency(TAdapterLatency facts) { FLatency = std::move(facts); }  // before it is shared
  bool Gone() const override { return FGone.load(); }

 private:
  template <typename F>
  void change(F&& edit) {
    std::lock_guard<std::mutex> guard(FSettingsLock);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(FHandle, &dcb)) return;
    edit(dcb);
    MakeRaw(dcb);
    ::SetCommState(FHandle, &dcb);
  }

  // Transfers end for good after Cancel() and once the device is gone.
  bool ended() const { return FGone.load() || ::WaitForSingleObject(FCancel, 0) == WAIT_OBJECT_0; }

  // Waits for a transfer that `started` began. One that ran out of time or
  // was cancelled is cancelled in the system and waited for briefly; one
  // that does not end even then is given up (abandon()).
  std::int32_t finish(std::unique_ptr<TCommRequest>& request, BOOL started, std::uint32_t timeoutMs) {
    if (!started) {
      const DWORD code = ::GetLastError();
      if (code != ERROR_IO_PENDING) {
        noteFailure(code);
        return -1;
      }
    }
    const HANDLE waits[2] = {request->event(), FCancel};
    if (::WaitForMultipleObjects(2, waits, FALSE, std::min<DWORD>(timeoutMs, kLongestWaitMs)) == WAIT_OBJECT_0) {
      DWORD transferred = 0;
      if (::GetOverlappedResult(FHandle, request->overlapped(), &transferred, FALSE))
        return static_cast<std::int32_t>(transferred);
      noteFailure(::GetLastError());
      return -1;
    }
    ::CancelIoEx(FHandle, request->overlapped());
    if (::WaitForSingleObject(request->event(), kCancelWaitMs) == WAIT_OBJECT_0) {
      // Bytes the request moved before it ended, done or cut short by the
      // cancellation, count: a read has taken them from the driver, and they
      // exist nowhere else.
      DWORD transferred = 0;
      if (!::GetOverlappedResult(FHandle, request->overlapped(), &transferred, FALSE)) {
        const DWORD code = ::GetLastError();
        if (code != ERROR_OPERATION_ABORTED) noteFailure(code);
      }
      return transferred > 0 ? static_cast<std::int32_t>(transferred) : -1;
    }
    abandon(std::move(request));
    stillThere();
    return -1;
  }

  // A request that ignored its cancellation stays alive, and so does the
  // buffer it transfers, until the device is closed (see the destructor).
  void abandon(std::unique_ptr<TCommRequest> request) {
    AddLog(FName + ": a request did not end when cancelled; it is left to the system");
    std::lock_guard<std::mutex> guard(FAbandonLock);
    FAbandoned.push_back(std::move(request));
  }

  // After a failed event wait: the device may be gone; a port that fails
  // every wait at once is asked again only after a pause.
  TWait afterFailedWait(DWORD code, DWORD bound) {
    noteFailure(code);
    return waitForStop(FGone.load() ? bound : std::min(bound, kHealthCheckMs));
  }

  TWait waitForStop(DWORD timeoutMs) {
    return ::WaitForSingleObject(FStop, timeoutMs) == WAIT_OBJECT_0 ? TWait::Stopped : TWait::Timeout;
  }

  // A failure that does not itself say the device is gone (an aborted
  // request: Windows aborts the pending requests of a removed adapter, and
  // so does a purge; an error a present device also gives) is judged by
  // asking the port for its status.
  void noteFailure(DWORD code) {
    if (TransferErrorShowsDeviceGone(code))
      noteGone(code);
    else
      stillThere();
  }

  bool stillThere() {
    DWORD errors = 0;
    COMSTAT stat{};
    if (::ClearCommError(FHandle, &errors, &stat)) {
      FUnreportedErrors.fetch_or(errors);  // the next ClearError reports them
      return true;
    }
    noteGone(::GetLastError());
    return !FGone.load();
  }

  void noteGone(DWORD code) {
    if (!MeansDeviceGone(code) || FGone.exchange(true)) return;
    AddLog(FName + ": the device is gone (" + SystemMessage(code) + ", error " + std::to_string(code) + ")");
  }

  void endEventRequest() {
    if (!FOutstanding) return;
    // A new event mask ends a pending WaitCommEvent at once (the documented
    // way; wine honours it where it does not honour CancelIoEx on it).
    ::SetCommMask(FHandle, 0);
    ::CancelIoEx(FHandle, FEventRequest->overlapped());
    if (::WaitForSingleObject(FEventRequest->event(), kCancelWaitMs) != WAIT_OBJECT_0)
      abandon(std::move(FEventRequest));
    FOutstanding = false;
  }

  const HANDLE FHandle;
  const std::string FName;
  const std::string FIdentity;
  std::optional<TAdapterLatency> FLatency;
  const HANDLE FCancel;
  const HANDLE FStop;
  std::mutex FSettingsLock;
  std::atomic<bool> FGone{false};
  std::atomic<DWORD> FUnreportedErrors{0};  // CE_ flags that a health check cleared
  std::mutex FAbandonLock;
  std::vector<std::unique_ptr<TCommRequest>> FAbandoned;
  // Used by the event thread alone.
  std::unique_ptr<TCommRequest> FEventRequest;
  bool FOutstanding = false;
};

HANDLE OpenHandle(const std::string& name) {
  return ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED | FILE_FLAG_WRITE_THROUGH, nullptr);
}

}  // namespace

HANDLE NativeHandleOf(const TSerialDevice& device) {
  const auto* win32 = dynamic_cast<const TWin32Device*>(&device);
  return win32 ? win32->handle() : INVALID_HANDLE_VALUE;
}

TSerialDevice::TOpenFailureKind TSerialDevice::OpenFailureKindOf(int code) {
  const auto error = static_cast<DWORD>(code);
  if (OpenErrorMeansAbsent(error)) return TOpenFailureKind::NotFound;
  // A COM port is opened exclusively: access denied is another program
  // holding it.
  if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) return TOpenFailureKind::Busy;
  return TOpenFailureKind::Other;
}

std::shared_ptr<TSerialDevice> TSerialDevice::Open(const std::string& deviceName, TOpenError& error) {
  HANDLE handle = OpenHandle(deviceName);
  // Ports above COM9 open only under the device namespace; try it three times.
  for (int attempt = 0; attempt < 3 && handle == INVALID_HANDLE_VALUE; ++attempt)
    handle = OpenHandle(PortPath(deviceName));
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    const DWORD code = ::GetLastError();
    error = {static_cast<int>(code), SystemMessage(code), OpenFailureKindOf(static_cast<int>(code))};
    return nullptr;
  }
  auto device = std::make_shared<TWin32Device>(handle, deviceName, DeviceIdentity(handle, deviceName));
  if (!device->eventsOk()) {
    const DWORD code = ::GetLastError();
    error = {static_cast<int>(code), SystemMessage(code), TOpenFailureKind::Other};
    return nullptr;
  }
  device->SetLine();
  // Only read: the timer is the operator's to change (Device Manager).
  device->setAdapterLatency(SystemAdapterLatency(PortName(deviceName)));
  error = {};
  return device;
}
