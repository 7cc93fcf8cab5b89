// A serial backend without a device, for the fuzz build only: reads come
// from ScriptedLine().incoming, writes go to ScriptedLine().written, and the
// event wait reports nothing until it is stopped (the fuzz target hands the
// received bytes to the engine itself).
#include "ScriptedSerialDevice.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "NoOpSerialDevice.h"
#include "SerialDevice.h"

TScriptedLine& ScriptedLine() {
  static TScriptedLine line;
  return line;
}

namespace {

class TScriptedDevice final : public TNoOpSerialDevice {
 public:
  TScriptedDevice() { ScriptedLine().open = true; }
  ~TScriptedDevice() override { ScriptedLine().open = false; }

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
  void Purge() override { ScriptedLine().incoming.clear(); }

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

 private:
  std::mutex FLock;
  std::condition_variable FStopped;
  bool FStop = false;
};

}  // namespace

std::shared_ptr<TSerialDevice> TSerialDevice::Open(const std::string&, TOpenError&) {
  return std::make_shared<TScriptedDevice>();
}
