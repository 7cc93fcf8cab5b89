#include "EngineHarness.h"

#include <algorithm>
#include <atomic>
#include <thread>

class DataMod : public EngineHarness {};

TEST_F(DataMod, StartProcOpensAt19200AndRefusesASecondStart) {
  LDaneList.clear();
  enter(11_step, cbr19200, false);
  slice();
  slice(1501);  // the next address
  ASSERT_EQ(mod.address(), 1);
  reply({1, 2, 3, 4, 5});
  mod.Comm.Close();
  LogStore().Clear();
  ASSERT_TRUE(mod.startProc());
  EXPECT_EQ(mod.receivedCount(), 0);
  EXPECT_EQ(mod.getStep(), 11_step);
  EXPECT_EQ(mod.address(), 0);
  EXPECT_EQ(lineSpeed(), B19200);
  EXPECT_FALSE(mod.startProc());
  EXPECT_TRUE(mod.breakProc());
  mod.waitForWorker();
  EXPECT_EQ(LogStore().Lines().front(), "startProc(): Start process");
  const auto lines = LogStore().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "breakProc(): Start procesu"), lines.end());
  EXPECT_TRUE(mod.Comm.IsOpen());  // a run's end leaves the port open
}

TEST_F(DataMod, StartProcOnAMissingPortEntersStep2AndCanStartAgain) {
  mod.Comm.setDeviceName("/dev/vorn-missing");
  EXPECT_FALSE(mod.startProc());
  EXPECT_EQ(mod.getStep(), 2_step);
  EXPECT_FALSE(mod.running());
  EXPECT_EQ(LogStore().Lines().back(), "startProc()->not Comm.Open(): Start process");
  mod.Comm.setDeviceName(pty.slavePath());
  EXPECT_TRUE(mod.startProc());
  mod.waitForWorker();
}

TEST_F(DataMod, SetStepEmptiesBytesAndForgetsTheKey) {
  enter(22_step);
  slice();
  EXPECT_GE(mod.frameKey(), 0);
  reply({1, 2, 3});
  mod.setStep(22_step);
  EXPECT_EQ(mod.receivedCount(), 0);
  EXPECT_EQ(mod.frameKey(), -1);
  EXPECT_EQ(mod.lastSend(), 0u);
  EXPECT_EQ(mod.stepStart(), ticks);
}

TEST_F(DataMod, BuildBootFrameRepeatsUntilTheKeyIsForgotten) {
  mod.setStep(18_step);
  TBytes a, b, c;
  EXPECT_TRUE(mod.BuildBootFrame({0x01}, {0x02}, a));
  const TBytes expected = mod.expectedReply();
  EXPECT_FALSE(mod.BuildBootFrame({0x01}, {0x02}, b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(mod.expectedReply(), expected);
  mod.forgetFrameKey();
  EXPECT_TRUE(mod.BuildBootFrame({0x01}, {0x02}, c));
  EXPECT_EQ(FramePayload(c), TBytes{0x01});
  EXPECT_EQ(mod.expectedReply(), loaderReply({0x02}, KeyAfter(c)));
  EXPECT_LT(FrameKey(c), 65535);
}

// The two questions a sending step asks: is the step over, is it too early
// to send again. Limits are "greater than", resend intervals "at least".
TEST_F(DataMod, StepLimitAndResendInterval) {
  mod.setStep(17_step);
  const std::uint32_t start = ticks;
  ticks = start + 10000;
  EXPECT_FALSE(mod.stepTimedOut(10000, 2_step));
  EXPECT_EQ(mod.getStep(), 17_step);
  ticks = start + 10001;
  EXPECT_TRUE(mod.stepTimedOut(10000, 2_step));
  EXPECT_EQ(mod.getStep(), 2_step);
  mod.setStep(17_step);
  ticks += 100000;
  EXPECT_FALSE(mod.stepTimedOut(0, 2_step));  // no limit
  EXPECT_EQ(mod.getStep(), 17_step);

  EXPECT_FALSE(mod.tooEarlyToResend(1000));  // nothing sent in the step yet
  mod.ResetTimers();
  ticks += 999;
  EXPECT_TRUE(mod.tooEarlyToResend(1000));
  ticks += 1;
  EXPECT_FALSE(mod.tooEarlyToResend(1000));
  EXPECT_FALSE(mod.tooEarlyToResend(0));
  // across the wrap of the tick counter
  ticks = 0xFFFFFF00u;
  mod.setStep(17_step);
  ticks += 0x200;
  EXPECT_FALSE(mod.stepTimedOut(10000, 2_step));
  ticks = 0xFFFFFF00u;
  mod.ResetTimers();
  ticks += 0x200;
  EXPECT_TRUE(mod.tooEarlyToResend(1000));
}

TEST_F(DataMod, LinkSwitchToTheCurrentSettingDoesNothing) {
  enter(11_step, cbr19200, false);
  mod.LinkSwitch(cbr19200, true);
  EXPECT_FALSE(twoStopBits());
  mod.LinkSwitch(cbr57600, true);
  EXPECT_TRUE(twoStopBits());
  EXPECT_EQ(lineSpeed(), B57600);
  mod.LinkSwitch(cbr57600, false);
  EXPECT_FALSE(mod.Comm.IsOpen());
}

TEST_F(DataMod, ReceivePathCountsOnlyWhatWasRead) {
  mod.Comm.setMonitorEvents(0);  // the test hands the announcements over itself
  enter(11_step, cbr19200, false);
  pty.send({0x01, 0x02, 0x03});
  mod.CommRxCharSignal(&mod.Comm, 10);  // announces more than there is
  EXPECT_EQ(mod.receivedBytes(), (TBytes{0x01, 0x02, 0x03}));
  EXPECT_EQ(LogStore().Lines().back(), "RX:01 02 03 ");
  mod.CommRxCharSignal(&mod.Comm, 0);
  EXPECT_EQ(mod.receivedCount(), 3);

  TBytes many(1500);
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<std::uint8_t>(i);
  mod.setStep(11_step);
  pty.send(many);  // the read below waits for them
  // The buffer holds the newest 1024 bytes: an answer comes last, so the
  // oldest make room (noise on a line while the module takes its time).
  mod.CommRxCharSignal(&mod.Comm, 1500);
  EXPECT_EQ(mod.receivedCount(), 1024);
  EXPECT_EQ(mod.receivedBytes(), TBytes(many.end() - 1024, many.end()));
  const auto logged = LogStore().Lines();
  ASSERT_GE(logged.size(), 3u);
  EXPECT_EQ(logged.back(), "CommRxCharSignal(): the receive buffer is full, the oldest 476 bytes are dropped");
  EXPECT_EQ(logged[logged.size() - 2], "RX:" + HexDump(TBytes(many.begin() + 1024, many.end())));
  pty.send({0xAB, 0xCD});  // and so on while it stays full
  mod.CommRxCharSignal(&mod.Comm, 2);
  EXPECT_EQ(mod.receivedCount(), 1024);
  EXPECT_EQ(mod.receivedBytes().back(), 0xCD);
  EXPECT_EQ(LogStore().Lines().back(),
            "CommRxCharSignal(): the receive buffer is full, the oldest 2 bytes are dropped");
  mod.setStep(11_step);
  pty.send({0x42});
  mod.CommRxCharSignal(&mod.Comm, 1);  // the read waits for the byte
  EXPECT_EQ(mod.receivedBytes(), TBytes{0x42});
  const auto lines = LogStore().Count();

  mod.setStep(11_step);
  mod.Comm.Close();
  mod.CommRxCharSignal(&mod.Comm, 5);  // a failed read adds nothing
  EXPECT_EQ(mod.receivedCount(), 0);
  EXPECT_EQ(LogStore().Count(), lines);
}

TEST_F(DataMod, SendFrameOfNothingWritesAndLogsNothing) {
  enter(22_step);
  mod.SendFrame({});
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(LogStore().Count(), 0u);
}

// The worker's sleep ends as soon as bytes are in the receive buffer, or a
// stop is asked for, not at the end of its interval.
TEST_F(DataMod, TheWorkersWaitEndsOnReceivedBytesAndOnAStop) {
  enter(24_step);
  for (int round = 0; round < 2; ++round) {
    std::atomic<bool> woke{false};
    std::thread worker([&] {
      mod.waitForWork(std::chrono::seconds(30));  // a failure costs 30 s, not a hang
      woke = true;
    });
    if (round == 0)
      reply({0xEE, 0xEE});
    else
      mod.endProc();
    EXPECT_TRUE(testsupport::ServeUntil([&] { return woke.load(); }, 10000)) << round;
    worker.join();
  }
}
