#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "AdapterLatency.h"
#include "CommTypes.h"

// One opened serial device: the part of the port component that differs by
// platform. TComm64 keeps the properties, the failure count and the events;
// a device only moves bytes, applies settings and waits for line events.
class TSerialDevice {
 public:
  // Why a port would not open, as every system has it: decided by each
  // system's backend from its own error, beside its own words.
  enum class TOpenFailureKind { None, NotFound, Permission, Busy, Other };
  static constexpr TOpenFailureKind kLastOpenFailureKind = TOpenFailureKind::Other;
  struct TOpenError {
    int code = 0;        // the system's error number
    std::string reason;  // the system's text for it
    TOpenFailureKind kind = TOpenFailureKind::None;
    // The device is not there (removed, never was), not merely busy or refused.
    bool absent() const { return kind == TOpenFailureKind::NotFound; }
  };
  struct TStatus {
    std::uint32_t inQueue = 0;  // bytes waiting to be read
    std::int32_t errors = 0;    // CE_ flags since the last query
    bool dsrHold = false;       // transmission waits for DSR
  };
  enum class TWait { Events, Timeout, Stopped };

  // The kind of the system's error number for an open that failed.
  static TOpenFailureKind OpenFailureKindOf(int code);
  static std::shared_ptr<TSerialDevice> Open(const std::string& deviceName, TOpenError& error);

  virtual ~TSerialDevice() = default;

  virtual void SetQueueSizes(std::int32_t readSize, std::int32_t writeSize) = 0;
  virtual void SetTimeouts(std::uint32_t readIntervalMs) = 0;
  // Each changes one member of the line settings; a refusal is not reported.
  virtual void SetBaudRate(std::uint32_t rate) = 0;
  virtual void SetParity(std::uint8_t parity) = 0;
  virtual void SetStopBits(std::uint8_t stopBits) = 0;
  virtual void SetByteSize(std::uint8_t byteSize) = 0;

  // Bytes transferred, 0 when none came, -1 on an error, a time-out with
  // nothing transferred, or Cancel().
  virtual std::int32_t Write(const std::uint8_t* buffer, std::int32_t count, std::uint32_t timeoutMs) = 0;
  virtual std::int32_t Read(std::uint8_t* buffer, std::int32_t count, std::uint32_t timeoutMs) = 0;
  // Ends every pending and later Read and Write.
  virtual void Cancel() = 0;
  // Discards received bytes not yet read.
  virtual void Purge() = 0;

  // The EV_ events to watch, set once when the event thread is created, so
  // that an event between opening and the first wait is not lost.
  virtual void SetEventMask(std::uint32_t eventMask) = 0;
  // Waits up to timeoutMs for one of the watched events; ends early with
  // Stopped when StopEvents() is called.
  virtual TWait WaitEvent(std::uint32_t timeoutMs, std::uint32_t& occurred) = 0;
  virtual void StopEvents() = 0;

  virtual bool ClearError(TStatus& status) = 0;
  virtual bool ModemStatus(std::uint32_t& lines) = 0;  // MS_CTS_ON 0x10 ...

  // What tells this device apart from another one that later takes its
  // name (an adapter pulled and another plugged in, a link reused); empty
  // when the system tells nothing. Fixed when the device is opened.
  virtual std::string Identity() const { return {}; }
  // What the open learnt of the adapter behind the port and its latency
  // timer; none for a device the system does not serve (one in the program).
  virtual std::optional<TAdapterLatency> AdapterLatency() const { return std::nullopt; }
  // True once the device has reported that it is gone: a hang-up, the
  // device removed, a transfer failing because it is no longer there.
  // Nothing will ever arrive from it again.
  virtual bool Gone() const { return false; }
  // Gone(), and a hang-up too that the event thread has not looked at yet;
  // where that asks the system, it is asked at a close, not on every pass
  // of a run.
  virtual bool GoneNow() const { return Gone(); }
};
