// The module simulated inside the program, as the programs' --demo uses it:
// whole runs through the real engine and its worker thread, and the serial
// device's own promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <stdexcept>

#include "AdapterWords.h"
#include "DeviceRegistry.h"
#include "LogStore.h"
#include "MainThread.h"
#include "ModuleProtocol.h"
#include "PackageBuilder.h"
#include "RecordWordsHanded.h"
#include "SimDevice.h"
#include "TFlashRun.h"

namespace {

using Clock = std::chrono::steady_clock;

class TYesView final : public TWizardView {
 public:
  void showStep(TStepCode) override {}
  void showProgress(int) override {}
  void setEraseGauge(std::uint32_t) override {}
  void appendIdent(const std::string&) override {}
  bool askConfirmation(const TJudgement&) override { return true; }
};

TBytes TestPackage() {
  TBytes image(6000);
  // The factor 7 is odd, so the low byte takes all 256 values before it repeats: i = 0 gives A5, i
  // = 1 gives A2. A block written to the wrong place therefore shows in the memory comparison,
  // unless it is off by a multiple of 256.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>((i * 7) ^ 0xA5);
  return BuildPackage({"1.08", "1767225600", "4", 0, 20, 3}, image);
}

// The application's identification request to address 0.
TBytes IdentifyFrame() {
  TBytes frame{0xFF, 0xFF, 0x00, 0x02, module::kAppIdentify};
  // The checksum is the low byte of the sum of the five bytes before it. FF + FF + 00 + 02 is 200
  // in hex, whose low byte is zero, so in this frame the checksum equals the command byte.
  unsigned sum = 0;
  for (std::uint8_t b : frame) sum += b;
  frame.push_back(static_cast<std::uint8_t>(sum & 0xFFu));
  return frame;
}

struct TRunCase {
  const char* name;
  TModuleSimOptions options;
  // GoogleTest finds this function by the argument's type and prints the case's name with a
  // failure, where it would otherwise dump the raw bytes of the struct.
  friend void PrintTo(const TRunCase& c, std::ostream* os) { *os << c.name; }
};

TModuleSimOptions With(void (*change)(TModuleSimOptions&)) {
  TModuleSimOptions options;
  // Set before the change is applied, so a case can still choose an erase time of its own.
  options.EraseMs = 200;
  change(options);
  return options;
}

class SimulatedRun : public ::testing::TestWithParam<TRunCase> {};

}  // namespace

TEST_P(SimulatedRun, ProgramsThePackageThroughTheEngine) {
  MainThread().Adopt();
  const TBytes package = TestPackage();
  // The run is never handed the package: it works from the shared FirmWare, which must therefore
  // be loaded before the run starts.
  ASSERT_TRUE(FirmWare.loadFromBytes(package, 0, "p"));
  TSimulatedModule module(GetParam().options);
  module.serveAs("sim:run");
  TYesView view;
  TFlashRun run(&view);
  const TRunOutcome outcome = run.run("sim:run");
  ASSERT_FALSE(outcome.notOpened) << outcome.notOpened->reason;
  EXPECT_EQ(outcome.end, TRunEnd::Programmed) << outcome.reason;
  EXPECT_TRUE(module.memory() == PackageImage(package));
  const TModuleSimStats stats = module.stats();
  EXPECT_EQ(stats.WrongLineSetting, 0);
  EXPECT_EQ(stats.Restarts, 1);
  // As many records as LDaneList holds, no more and no fewer. In the case with doubled answers
  // this shows that a second answer is not taken for the answer to the next record.
  EXPECT_EQ(stats.RecordsAccepted, static_cast<int>(LDaneList.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SimulatedRun,
    ::testing::Values(TRunCase{"AtOnce", With([](TModuleSimOptions&) {})},
                      TRunCase{"AtTheLinesPace", With([](TModuleSimOptions& o) { o.LineRate = true; })},
                      TRunCase{"EveryAnswerTwice", With([](TModuleSimOptions& o) { o.DoubleAckMs = 5; })},
                      TRunCase{"NoiseWhileErasing", With([](TModuleSimOptions& o) { o.EraseNoisePerSecond = 300; })},
                      TRunCase{"BehindAnAdapterAt1ms", With([](TModuleSimOptions& o) { o.AdapterLatencyMs = 1; })}),
    [](const ::testing::TestParamInfo<TRunCase>& c) { return std::string(c.param.name); });

// Behind an adapter whose timer holds answers back the open learns it, logs
// it once, and the run says so for the operator's advice; at 1 ms nothing.
TEST(SimulatedModule, ASlowAdapterIsToldOnceAndAFastOneNot) {
  MainThread().Adopt();
  ASSERT_TRUE(FirmWare.loadFromBytes(TestPackage(), 0, "p"));
  for (const std::uint32_t latencyMs : {16u, 1u}) {
    // The log is shared between the rounds; without clearing it, the second round would count the
    // first round's line as well.
    LogStore().Clear();
    TModuleSimOptions options;
    options.AdapterLatencyMs = latencyMs;
    TSimulatedModule module(options);
    module.serveAs("sim:adapter");
    TYesView view;
    TFlashRun run(&view);
    run.setIdentifyOnly(true);
    std::optional<TAdapterLatency> slow;
    TRunFollow follow;
    // Asked inside the opened callback, so the test shows that the latency is known as soon as the
    // port is open and not only when the run has ended.
    follow.opened = [&] { slow = run.slowAdapter(); };
    const TRunOutcome outcome = run.run("sim:adapter", follow);
    ASSERT_FALSE(outcome.notOpened);
    EXPECT_NE(outcome.found, TModuleFound::Nothing) << latencyMs << " ms: the module answered";
    const auto lines = LogStore().Lines();
    const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("Port sim:adapter: USB adapter (simulated adapter), latency timer") == 0;
    });
    // The line about the adapter is logged once at either latency. What differs is slowAdapter(),
    // which is set at 16 ms and empty at 1 ms.
    EXPECT_EQ(said, 1) << latencyMs << " ms";
    if (latencyMs > kLatencyTimerAcceptableMs) {
      ASSERT_TRUE(slow);
      EXPECT_EQ(slow->timerMs, std::optional<std::uint32_t>(latencyMs));
      EXPECT_NE(AdapterLatencyHint(*slow).find("16 ms"), std::string::npos) << AdapterLatencyHint(*slow);
    } else {
      EXPECT_FALSE(slow);
    }
  }
}

TEST(SimulatedModule, AModuleThatDiesEndsTheRunWithTheDeviceGone) {
  MainThread().Adopt();
  ASSERT_TRUE(FirmWare.loadFromBytes(TestPackage(), 0, "p"));
  TSimulatedModule module(With([](TModuleSimOptions& o) { o.DieAfterRecords = 20; }));
  module.serveAs("sim:dying");
  TYesView view;
  TFlashRun run(&view);
  const TRunOutcome outcome = run.run("sim:dying");
  ASSERT_FALSE(outcome.notOpened);
  EXPECT_EQ(outcome.end, TRunEnd::Error);
  EXPECT_TRUE(outcome.portLost);
  EXPECT_EQ(outcome.reason, "the adapter was pulled or the port vanished");
  EXPECT_EQ(module.stats().RecordsAccepted, 20);

  TSerialDevice::TOpenError error;
  // The module object still lives and its name is still registered, so the open fails with ENODEV.
  // A name that nobody serves gives ENOENT instead.
  EXPECT_EQ(OpenSerialDevice("sim:dying", error), nullptr);
  EXPECT_EQ(error.code, ENODEV);
}

TEST(SimulatedModule, AReplyIsReadableWhenTheLineWouldHaveCarriedIt) {
  TModuleSimOptions options;
  options.LineRate = true;
  TSimulatedModule module(options);
  module.serveAs("sim:paced");
  TSerialDevice::TOpenError error;
  const auto device = OpenSerialDevice("sim:paced", error);
  ASSERT_NE(device, nullptr) << error.reason;
  device->SetEventMask(EV_RXCHAR | EV_TXEMPTY);
  device->SetTimeouts(20);
  // 1200 baud: the 6-byte request and the 14-byte answer take 183 ms.
  device->SetBaudRate(1200);
  const TBytes frame = IdentifyFrame();
  // The clock is read before the write, so the time covers request and answer: 20 bytes of 11 bits
  // are 220 bits, or 183 ms at 1200 baud. The limit of 180 ms below leaves a little room.
  const auto sent = Clock::now();
  ASSERT_EQ(device->Write(frame.data(), static_cast<std::int32_t>(frame.size()), 1000), 6);

  std::uint32_t occurred = 0;
  ASSERT_EQ(device->WaitEvent(5000, occurred), TSerialDevice::TWait::Events);
  EXPECT_EQ(occurred, static_cast<std::uint32_t>(EV_TXEMPTY));  // taken at once, nothing to read yet
  TSerialDevice::TStatus status;
  ASSERT_TRUE(device->ClearError(status));
  EXPECT_EQ(status.inQueue, 0u);

  ASSERT_EQ(device->WaitEvent(5000, occurred), TSerialDevice::TWait::Events);
  EXPECT_EQ(occurred, static_cast<std::uint32_t>(EV_RXCHAR));
  EXPECT_GE(Clock::now() - sent, std::chrono::milliseconds(180));
  ASSERT_TRUE(device->ClearError(status));
  EXPECT_EQ(status.inQueue, 14u);
  std::uint8_t reply[32] = {};
  // The read asks for more than the 14 bytes that are there, so it must return with what it has
  // and not fail for want of the rest.
  ASSERT_EQ(device->Read(reply, 32, 1000), 14);  // what came, once the line went quiet
  EXPECT_EQ(reply[0], 0xFF);
  EXPECT_EQ(reply[4], 0x80);
  EXPECT_EQ(reply[5], 4);  // device type
  // Announced once: nothing more arrives, so the next wait times out.
  EXPECT_EQ(device->WaitEvent(50, occurred), TSerialDevice::TWait::Timeout);
  EXPECT_EQ(module.stats().WrongLineSetting, 1);  // the application listens at 19200
}

TEST(SimulatedModule, CancelEndsAPendingReadAndEveryLaterTransfer) {
  TSimulatedModule module;
  module.serveAs("sim:cancel");
  TSerialDevice::TOpenError error;
  const auto device = OpenSerialDevice("sim:cancel", error);
  ASSERT_NE(device, nullptr);
  // The future is declared after the device and so is destroyed first. Its destructor waits for
  // the thread, which keeps the device alive for the read even when an ASSERT leaves the test
  // early.
  auto pending = std::async(std::launch::async, [&] {
    std::uint8_t byte = 0;
    return device->Read(&byte, 1, 30000);
  });
  ASSERT_EQ(pending.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  device->Cancel();
  // The limit of 10 seconds is well below the read's own 30, so a read that ends in time was ended
  // by Cancel and not by its timeout.
  ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(pending.get(), -1);
  const TBytes frame = IdentifyFrame();
  EXPECT_EQ(device->Write(frame.data(), 6, 1000), -1);
  EXPECT_EQ(module.stats().Frames.size(), 0u);  // nothing reached the module
}

TEST(SimulatedModule, StopEventsEndsAWaitForEvents) {
  TSimulatedModule module;
  module.serveAs("sim:stop");
  TSerialDevice::TOpenError error;
  const auto device = OpenSerialDevice("sim:stop", error);
  ASSERT_NE(device, nullptr);
  device->SetEventMask(EV_RXCHAR);
  auto waiting = std::async(std::launch::async, [&] {
    std::uint32_t occurred = 0;
    return device->WaitEvent(40000, occurred);
  });
  ASSERT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  device->StopEvents();
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // Stopped is a result apart from Timeout, so the waiting thread can tell a request to end from a
  // line that stayed quiet.
  EXPECT_EQ(waiting.get(), TSerialDevice::TWait::Stopped);
}

TEST(SimulatedModule, EveryOpenReachesTheSameModuleAndOnlyWhileItLives) {
  TSerialDevice::TOpenError error;
  {
    TSimulatedModule module;
    module.serveAs("sim:same");
    const auto first = OpenSerialDevice("sim:same", error);
    const auto second = OpenSerialDevice("sim:same", error);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->Identity().empty());
    EXPECT_EQ(first->Identity(), second->Identity());
    EXPECT_FALSE(first->Gone());
    // What one open sends, the module answers to whoever reads next.
    first->SetBaudRate(19200);
    const TBytes frame = IdentifyFrame();
    ASSERT_EQ(first->Write(frame.data(), 6, 1000), 6);
    std::uint8_t reply[14] = {};
    EXPECT_EQ(second->Read(reply, 14, 5000), 14);
    EXPECT_EQ(module.stats().Frames.at("identify"), 1);
  }
  // The closing brace destroyed both devices and then the module, and the name went with it:
  // ENOENT, as for a name that was never served.
  EXPECT_EQ(OpenSerialDevice("sim:same", error), nullptr);
  EXPECT_EQ(error.code, ENOENT);
}

TEST(SimulatedModule, InProgramNamesAreReservedForThePrefix) {
  // The name lacks the "sim:" prefix, so registering it must throw; an in-program device can then
  // never stand in for a real port such as COM5.
  EXPECT_THROW(RegisterDevice("COM5", [](TSerialDevice::TOpenError&) { return nullptr; }), std::invalid_argument);
  TSerialDevice::TOpenError error;
  EXPECT_EQ(OpenSerialDevice("sim:nothing-here", error), nullptr);
  EXPECT_EQ(error.code, ENOENT);
  EXPECT_FALSE(error.reason.empty());
}
