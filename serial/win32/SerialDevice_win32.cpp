// Serial devices on Windows: overlapped file I/O on COM devices, each read
// and write with a request of its own, and an event thread that waits on
// WaitCommEvent.
#include "SerialDevice.h"

#include <windows.h>

#include <atomic>
#include <mutex>

#include "CommTypes.h"

namespace {

// One read or write in flight: an overlapped record whose manual-reset
// event starts signalled, as a request that never started counts as done.
class TCommRequest {
 public:
  TCommRequest() { FOverlapped.hEvent = ::CreateEventA(nullptr, TRUE, TRUE, nullptr); }
  ~TCommRequest() {
    if (FOverlapped.hEvent) ::CloseHandle(FOverlapped.hEvent);
  }
  TCommRequest(const TCommRequest&) = delete;
  TCommRequest& operator=(const TCommRequest&) = delete;
  OVERLAPPED* overlapped() { return &FOverlapped; }
  HANDLE event() const { return FOverlapped.hEvent; }

 private:
  OVERLAPPED FOverlapped{};
};

class TWin32Device final : public TSerialDevice {
 public:
  explicit TWin32Device(HANDLE handle)
      : FHandle(handle),
        FCancel(::CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        FStop(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    FEventRequest.hEvent = ::CreateEventA(nullptr, TRUE, TRUE, nullptr);
  }

  ~TWin32Device() override {
    endEventRequest();
    if (FEventRequest.hEvent) ::CloseHandle(FEventRequest.hEvent);
    if (FCancel) ::CloseHandle(FCancel);
    if (FStop) ::CloseHandle(FStop);
    ::CloseHandle(FHandle);
  }

  bool eventsOk() const { return FCancel && FStop && FEventRequest.hEvent; }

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
    TCommRequest request;
    ::WriteFile(FHandle, buffer, static_cast<DWORD>(count), nullptr, request.overlapped());
    return finish(request, timeoutMs);
  }

  std::int32_t Read(std::uint8_t* buffer, std::int32_t count, std::uint32_t timeoutMs) override {
    TCommRequest request;
    ::ReadFile(FHandle, buffer, static_cast<DWORD>(count), nullptr, request.overlapped());
    return finish(request, timeoutMs);
  }

  void Cancel() override { ::SetEvent(FCancel); }

  void Purge() override { ::PurgeComm(FHandle, PURGE_RXABORT | PURGE_RXCLEAR); }

  void SetEventMask(std::uint32_t eventMask) override { ::SetCommMask(FHandle, eventMask); }

  TWait WaitEvent(std::uint32_t timeoutMs, std::uint32_t& occurred) override {
    occurred = 0;
    if (!FOutstanding) {
      FEventMask = 0;
      ::ResetEvent(FEventRequest.hEvent);
      if (!::WaitCommEvent(FHandle, &FEventMask, &FEventRequest)) {
        if (::GetLastError() != ERROR_IO_PENDING) {
          // The request failed outright (a vanished port): wait for the stop
          // instead of asking again at once.
          return ::WaitForSingleObject(FStop, timeoutMs) == WAIT_OBJECT_0 ? TWait::Stopped : TWait::Timeout;
        }
        FOutstanding = true;
      } else {
        occurred = FEventMask;
        return TWait::Events;
      }
    }
    const HANDLE waits[2] = {FStop, FEventRequest.hEvent};
    switch (::WaitForMultipleObjects(2, waits, FALSE, timeoutMs)) {
      case WAIT_OBJECT_0: return TWait::Stopped;
      case WAIT_OBJECT_0 + 1: {
        FOutstanding = false;
        DWORD ignored = 0;
        if (!::GetOverlappedResult(FHandle, &FEventRequest, &ignored, FALSE)) return TWait::Timeout;
        occurred = FEventMask;
        return occurred != 0 ? TWait::Events : TWait::Timeout;
      }
      case WAIT_TIMEOUT: return TWait::Timeout;  // the request stays outstanding
      default:
        ::WaitForSingleObject(FStop, timeoutMs);  // a failing wait must not spin
        return TWait::Timeout;
    }
  }

  void StopEvents() override { ::SetEvent(FStop); }

  bool ClearError(TStatus& status) override {
    DWORD errors = 0;
    COMSTAT stat{};
    status = TStatus{};
    if (!::ClearCommError(FHandle, &errors, &stat)) return false;
    status.inQueue = stat.cbInQue;
    status.errors = static_cast<std::int32_t>(errors);
    status.dsrHold = stat.fDsrHold != 0;
    return true;
  }

  bool ModemStatus(std::uint32_t& lines) override {
    DWORD status = 0;
    if (!::GetCommModemStatus(FHandle, &status)) return false;
    lines = status;
    return true;
  }

 private:
  template <typename F>
  void change(F&& edit) {
    std::lock_guard<std::mutex> guard(FSettingsLock);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(FHandle, &dcb)) return;
    edit(dcb);
    ::SetCommState(FHandle, &dcb);
  }

  // Waits for a transfer; one that failed or ran out of time is cancelled
  // and waited for, so that its request is never released while it can
  // still complete into it.
  std::int32_t finish(TCommRequest& request, std::uint32_t timeoutMs) {
    const HANDLE waits[2] = {request.event(), FCancel};
    const DWORD waited = ::WaitForMultipleObjects(2, waits, FALSE, timeoutMs);
    DWORD transferred = 0;
    if (waited == WAIT_OBJECT_0 && ::GetOverlappedResult(FHandle, request.overlapped(), &transferred, FALSE))
      return static_cast<std::int32_t>(transferred);
    ::CancelIoEx(FHandle, request.overlapped());
    ::GetOverlappedResult(FHandle, request.overlapped(), &transferred, TRUE);
    return -1;
  }

  void endEventRequest() {
    if (!FOutstanding) return;
    // A new event mask ends a pending WaitCommEvent at once (the documented
    // way; wine honours it where it does not honour CancelIoEx on it).
    ::SetCommMask(FHandle, 0);
    ::CancelIoEx(FHandle, &FEventRequest);
    DWORD ignored = 0;
    ::GetOverlappedResult(FHandle, &FEventRequest, &ignored, TRUE);
    FOutstanding = false;
  }

  const HANDLE FHandle;
  const HANDLE FCancel;
  const HANDLE FStop;
  std::mutex FSettingsLock;
  // Used by the event thread alone.
  OVERLAPPED FEventRequest{};
  DWORD FEventMask = 0;
  bool FOutstanding = false;
};

HANDLE OpenHandle(const std::string& name) {
  return ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED | FILE_FLAG_WRITE_THROUGH, nullptr);
}

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD n =
      ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = n ? std::string(text, n) : "error " + std::to_string(code);
  if (text) ::LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}

}  // namespace

std::string TSerialDevice::PathOf(const std::string& deviceName) { return deviceName; }

std::shared_ptr<TSerialDevice> TSerialDevice::Open(const std::string& deviceName, TOpenError& error) {
  HANDLE handle = OpenHandle(deviceName);
  // Ports above COM9 open only under the device namespace; try it three times.
  for (int attempt = 0; attempt < 3 && handle == INVALID_HANDLE_VALUE; ++attempt)
    handle = OpenHandle("\\\\.\\" + deviceName);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    const DWORD code = ::GetLastError();
    error = {static_cast<int>(code), SystemMessage(code)};
    return nullptr;
  }
  auto device = std::make_shared<TWin32Device>(handle);
  if (!device->eventsOk()) {
    const DWORD code = ::GetLastError();
    error = {static_cast<int>(code), SystemMessage(code)};
    return nullptr;
  }
  error = {};
  return device;
}
