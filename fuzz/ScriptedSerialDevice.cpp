// A serial backend without a device, for the fuzz build only: reads come
// from ScriptedLine().incoming, writes go to ScriptedLine().written, and the
// event wait reports nothing until it is stopped (the fuzz target hands the
// received bytes to the engine itself).
#include "ScriptedSerialDevice.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "SerialDevice.h"

TScriptedLine& ScriptedLine() {
  static TScriptedLine line;
  return line;
}

namespace {

class TScriptedDevice final : public TSerialDevice {
 public:
  TScriptedDevice() { ScriptedLine().open = true; }
  ~TScriptedDevice() override { ScriptedLine().open = false; }

  void SetQueueSizes(std::int32_t, std::int32_t) override {}
  void SetTimeouts(std::uint32_t) override {}
  void SetBaudRate(std::uint32_t) override {}
  void SetParity(std::uint8_t) override {}
  void SetStopBits(std::uint8_t) override {}
  void SetByteSize(std::uint8_t) override {}

  std::int32_t Write(const std::uint8_t* buffer, std::int32_t count, std::uint32_t) override {
    ScriptedLine().written.emplace_back(buffer, buffer + count);
    return count;
  }
  std::int32_t Read(std::uint8_t* buffer, std::int32_t count, std::uint32_t) override {
    auto& in = ScriptedLine().incoming;
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(count), in.size());
    std::copy_n(in.begin(), n, buffer);
    in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<std::int32_t>(n);
  }
  void Cancel() override {}
  void Purge() override { ScriptedLine().incoming.clear(); }

  void SetEventMask(std::uint32_t) override {}
  TWait WaitEvent(std::uint32_t, std::uint32_t&) override {
    std::unique_lock<std::mutex> lock(FLock);
    FStopped.wait(lock, [this] { return FStop; });
    return TWait::Stopped;
  }
  void StopEvents() override {
    std::lock_guard<std::mutex> guard(FLock);
    FStop = true;
    FStopped.notify_all();
  }
  bool ClearError(TStatus& status) override {
    status = TStatus{};
    status.inQueue = static_cast<std::uint32_t>(ScriptedLine().incoming.size());
    return true;
  }
  bool ModemStatus(std::uint32_t& lines) override {
    lines = 0;
    return true;
  }

 private:
  std::mutex FLock;
  std::condition_variable FStopped;
  bool FStop = false;
};

}  // namespace

std::string TSerialDevice::PathOf(const std::string& deviceName) { return deviceName; }

std::shared_ptr<TSerialDevice> TSerialDevice::Open(const std::string&, TOpenError&) {
  return std::make_shared<TScriptedDevice>();
}
