#pragma once

#include "SerialDevice.h"

// A serial device that takes every setting and does nothing with it: a
// test's fake line overrides only what the test is about.
class TNoOpSerialDevice : public TSerialDevice {
 public:
  void SetQueueSizes(std::int32_t, std::int32_t) override {}
  void SetTimeouts(std::uint32_t) override {}
  void SetBaudRate(std::uint32_t) override {}
  void SetParity(std::uint8_t) override {}
  void SetStopBits(std::uint8_t) override {}
  void SetByteSize(std::uint8_t) override {}
  std::int32_t Write(const std::uint8_t*, std::int32_t count, std::uint32_t) override { return count; }
  std::int32_t Read(std::uint8_t*, std::int32_t, std::uint32_t) override { return 0; }
  void Cancel() override {}
  void Purge() override {}
  void SetEventMask(std::uint32_t) override {}
  TWait WaitEvent(std::uint32_t, std::uint32_t&) override { return TWait::Stopped; }
  void StopEvents() override {}
  bool ClearError(TStatus& status) override {
    status = TStatus{};
    return true;
  }
  bool ModemStatus(std::uint32_t& lines) override {
    lines = 0;
    return true;
  }
};
