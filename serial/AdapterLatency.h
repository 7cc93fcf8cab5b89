#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a port's open learnt of the USB adapter behind it and of its latency
// timer: how long the adapter may hold a short answer before the program
// sees it. Each system's backend gathers the facts; AdapterLatencyVerdict
// judges them the same way everywhere.
struct TAdapterLatency {
  enum class TKind {
    Unknown,       // the system says nothing of the device (a pseudo-terminal, no sysfs)
    NotUsb,        // a serial port of the computer itself
    OtherAdapter,  // an adapter whose driver has no latency timer to read: left as it is
    TimerAdapter,  // a USB adapter with a latency timer (FTDI)
  };
  // Where the operator lowers the timer.
  enum class TRemedy { None, Udev, DeviceManager };
  // The low-latency request of the serial driver (Linux).
  enum class TRequest { NotMade, Granted, Refused, AlreadySet };

  TKind kind = TKind::Unknown;
  std::string port;                      // the system's name of the port (ttyUSB0, COM5)
  std::string driver;                    // the driver's name where the system says it
  std::string maker;                     // the adapter's maker where the system says it
  std::optional<std::uint32_t> timerMs;  // the latency timer as read after the request
  TRequest request = TRequest::NotMade;
  int requestError = 0;  // the system's error number of a refused request
  std::string requestErrorText;
  TRemedy remedy = TRemedy::None;
};

// A timer above this holds answers long enough to cost writing time.
inline constexpr std::uint32_t kLatencyTimerAcceptableMs = 2;

struct TLatencyVerdict {
  // The operator is told how to lower the timer.
  bool hint = false;
  // The log's one line on it, plain English; empty where nothing is said
  // (a port that is no USB adapter opens without a word).
  std::string logLine;
};

TLatencyVerdict AdapterLatencyVerdict(const TAdapterLatency& facts);
