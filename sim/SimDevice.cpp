#include "SimDevice.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "CommTypes.h"
#include "DeviceRegistry.h"
#include "SerialDevice.h"
#include "UsbAdapterModel.h"

namespace {

using Clock = std::chrono::steady_clock;

std::uint64_t MicrosOf(Clock::time_point t) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count());
}

Clock::time_point TimeOf(std::uint64_t us) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::microseconds(us)));
}

}  // namespace

struct TSimulatedModule::TLine {
  explicit TLine(TModuleSimOptions options)
      : sim(options),
        adapterLatencyMs(options.AdapterLatencyMs),
        adapter(std::uint64_t{options.AdapterLatencyMs} * 1000, MicrosOf(Clock::now())) {}

  // Puts on the line what the module has sent by now, and hands the program
  // what the adapter passed on. Under the lock.
  void pump(const TLineSettings& settings) {
    const std::uint64_t now = MicrosOf(Clock::now());
    sim.Feed(nullptr, 0, settings, now);  // a frozen module goes on with what waited
    adapter.Take(sim.Due(now), now);
    const TBytes out = adapter.Deliver(now);
    received.insert(received.end(), out.begin(), out.end());
    arrived += out.size();
  }

  // When to look again: when the module's next reply falls due or the
  // adapter passes bytes on, at the latest at `deadline`.
  Clock::time_point wakeAt(Clock::time_point deadline) const {
    for (const auto due : {sim.NextDue(), adapter.NextDelivery()})
      if (due) deadline = std::min(deadline, TimeOf(*due));
    return deadline;
  }

  std::mutex lock;
  std::condition_variable changed;  // bytes written, a transfer cancelled, events stopped
  TModuleSim sim;
  const std::uint32_t adapterLatencyMs;
  TUsbAdapterModel adapter;
  std::deque<std::uint8_t> received;  // sent by the module, not yet read
  std::uint64_t arrived = 0;          // bytes ever sent by the module
};

namespace {

// One open of a simulated module's port.
class TSimDevice final : public TSerialDevice {
 public:
  TSimDevice(std::shared_ptr<TSimulatedModule::TLine> line, const std::string& name)
      : FLine(std::move(line)), FName(name), FIdentity("simulated module " + name) {}

  void SetQueueSizes(std::int32_t, std::int32_t) override {}
  void SetTimeouts(std::uint32_t readIntervalMs) override { FIntervalMs.store(readIntervalMs); }
  void SetBaudRate(std::uint32_t rate) override {
    std::lock_guard<std::mutex> guard(FLine->lock);
    FSettings.Baud = rate;
  }
  void SetParity(std::uint8_t) override {}
  void SetStopBits(std::uint8_t stopBits) override {
    std::lock_guard<std::mutex> guard(FLine->lock);
    FSettings.TwoStopBits = stopBits != 0;  // one and a half counts as two, as on a POSIX line
  }
  void SetByteSize(std::uint8_t) override {}

  std::int32_t Write(const std::uint8_t* buffer, std::int32_t count, std::uint32_t) override {
    std::lock_guard<std::mutex> guard(FLine->lock);
    if (FCancelled || FLine->sim.Dead()) return -1;
    FLine->sim.Feed(buffer, static_cast<std::size_t>(count), FSettings, MicrosOf(Clock::now()));
    FTxPending = true;
    FLine->changed.notify_all();
    return count;
  }

  std::int32_t Read(std::uint8_t* buffer, std::int32_t count, std::uint32_t timeoutMs) override {
    std::unique_lock<std::mutex> lock(FLine->lock);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::int32_t got = 0;
    for (;;) {
      if (FCancelled) return got > 0 ? got : -1;
      FLine->pump(FSettings);
      while (got < count && !FLine->received.empty()) {
        buffer[got++] = FLine->received.front();
        FLine->received.pop_front();
      }
      if (got == count) return got;
      if (got == 0 && FLine->sim.Dead()) return -1;  // nothing will come
      const auto now = Clock::now();
      // No limit on the first byte but the caller's; then the interval.
      if (got > 0 && FIntervalMs.load() > 0)
        deadline = std::min(deadline, now + std::chrono::milliseconds(FIntervalMs.load()));
      if (now >= deadline) return got > 0 ? got : -1;
      FLine->changed.wait_until(lock, FLine->wakeAt(deadline));
    }
  }

  void Cancel() override {
    std::lock_guard<std::mutex> guard(FLine->lock);
    FCancelled = true;
    FLine->changed.notify_all();
  }

  void Purge() override {
    std::lock_guard<std::mutex> guard(FLine->lock);
    FLine->received.clear();
  }

  void SetEventMask(std::uint32_t eventMask) override { FEventMask.store(eventMask); }

  TWait WaitEvent(std::uint32_t timeoutMs, std::uint32_t& occurred) override {
    const std::uint32_t mask = FEventMask.load();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(FLine->lock);
    occurred = 0;
    for (;;) {
      if (FStopped) return TWait::Stopped;
      FLine->pump(FSettings);
      if (FLine->arrived > FAnnounced && (mask & EV_RXCHAR)) occurred |= EV_RXCHAR;
      FAnnounced = FLine->arrived;
      if (FTxPending && (mask & EV_TXEMPTY)) occurred |= EV_TXEMPTY;  // the module takes bytes at once
      FTxPending = false;
      if (occurred != 0) return TWait::Events;
      if (Clock::now() >= deadline) return TWait::Timeout;
      FLine->changed.wait_until(lock, FLine->wakeAt(deadline));
    }
  }

  void StopEvents() override {
    std::lock_guard<std::mutex> guard(FLine->lock);
    FStopped = true;
    FLine->changed.notify_all();
  }

  bool ClearError(TStatus& status) override {
    std::lock_guard<std::mutex> guard(FLine->lock);
    status = TStatus{};
    status.inQueue = static_cast<std::uint32_t>(FLine->received.size());
    return true;
  }

  // A cable without handshake lines.
  bool ModemStatus(std::uint32_t&) override { return false; }

  std::string Identity() const override { return FIdentity; }
  // Behind a simulated adapter the open learns what it would of a real
  // one: its timer, which nobody can lower.
  std::optional<TAdapterLatency> AdapterLatency() const override {
    if (FLine->adapterLatencyMs == 0) return std::nullopt;
    TAdapterLatency facts;
    facts.kind = TAdapterLatency::TKind::TimerAdapter;
    facts.port = FName;
    facts.driver = "simulated adapter";
    facts.timerMs = FLine->adapterLatencyMs;
    return facts;
  }
  bool Gone() const override {
    std::lock_guard<std::mutex> guard(FLine->lock);
    return FLine->sim.Dead();
  }

 private:
  const std::shared_ptr<TSimulatedModule::TLine> FLine;
  const std::string FName;
  const std::string FIdentity;
  std::atomic<std::uint32_t> FIntervalMs{0};
  std::atomic<std::uint32_t> FEventMask{0};
  // Under the line's lock.
  TLineSettings FSettings;
  bool FCancelled = false, FStopped = false, FTxPending = false;
  std::uint64_t FAnnounced = 0;  // bytes the module had sent when events were last reported
};

}  // namespace

TModuleSimOptions DemoModule(bool fullSpeed) {
  TModuleSimOptions options;
  if (fullSpeed) return options;
  options.LineRate = true;
  options.LinePace = kDemoPace;
  // 25 s of the program's clock: a fifth of the erase gauge, filling.
  options.EraseMs = 25000 / kDemoPace;
  return options;
}

TSimulatedModule::TSimulatedModule(TModuleSimOptions options) : FLine(std::make_shared<TLine>(options)) {}

TSimulatedModule::~TSimulatedModule() {
  if (!FName.empty()) UnregisterDevice(FName);
}

void TSimulatedModule::serveAs(const std::string& name) {
  if (!FName.empty() && FName != name) UnregisterDevice(FName);
  std::weak_ptr<TLine> weak = FLine;
  RegisterDevice(name, [weak, name](TSerialDevice::TOpenError& error) -> std::shared_ptr<TSerialDevice> {
    const auto line = weak.lock();
    bool dead = true;
    if (line) {
      std::lock_guard<std::mutex> guard(line->lock);
      dead = line->sim.Dead();
    }
    if (dead) {
      // Like an adapter pulled out: the name reaches nothing.
      error = {ENODEV, "the simulated module is gone", TSerialDevice::TOpenFailureKind::NotFound};
      return nullptr;
    }
    error = {};
    return std::make_shared<TSimDevice>(line, name);
  });
  FName = name;
}

TModuleSimStats TSimulatedModule::stats() const {
  std::lock_guard<std::mutex> guard(FLine->lock);
  return FLine->sim.Stats();
}

std::map<std::uint32_t, TBytes> TSimulatedModule::memory() const {
  std::lock_guard<std::mutex> guard(FLine->lock);
  return FLine->sim.Memory();
}
