#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// One overlapped request: the record the system completes into, its event,
// the bytes it transfers and the event mask it reports, owned together. A
// request the system has not ended can so outlive whoever started it: its
// caller's buffer is never written after the caller has given up.
class TCommRequest {
 public:
  explicit TCommRequest(std::size_t bytes = 0) : FData(bytes) {
    FOverlapped.hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  }
  ~TCommRequest() {
    if (FOverlapped.hEvent) ::CloseHandle(FOverlapped.hEvent);
  }
  TCommRequest(const TCommRequest&) = delete;
  TCommRequest& operator=(const TCommRequest&) = delete;

  bool ok() const { return FOverlapped.hEvent != nullptr; }
  OVERLAPPED* overlapped() { return &FOverlapped; }
  HANDLE event() const { return FOverlapped.hEvent; }
  std::uint8_t* data() { return FData.data(); }
  DWORD* mask() { return &FMask; }
  // False while the system may still write into this record.
  bool ended() const { return FOverlapped.Internal != STATUS_PENDING; }

 private:
  OVERLAPPED FOverlapped{};
  std::vector<std::uint8_t> FData;
  DWORD FMask = 0;
};
