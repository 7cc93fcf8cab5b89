#pragma once

#include <gtest/gtest.h>

#include <poll.h>

#include "LogStore.h"
#include "ModuleProtocol.h"
#include "Pty.h"
#include "DataModProbe.h"
#include "StepCodes.h"
#include "RecordWordsHanded.h"
#include "UTrans.h"

// Drives TDataMod slice by slice on the test's thread with a tick count the
// test moves, over a real pseudo-terminal whose far end the test plays.
class EngineHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread().Adopt();
    LogStore().Clear();
    LDaneList.clear();
    mod.setTickSource([this] { return ticks; });
    mod.seedKeys(20251212);  // keys that differ where a test says they differ, on every run
    mod.Comm.setDeviceName(pty.slavePath());
  }

  // Enters `step` with the link as the sequence has it there.
  void enter(TStepCode step, TBaudRate rate = cbr57600, bool twoStopBits = true) {
    mod.Comm.setBaudRate(rate);
    mod.Comm.setStopbits(twoStopBits ? sb2_0 : sb1_0);
    ASSERT_TRUE(mod.Comm.Open());
    mod.setStep(step);
    drain();
  }

  TStepCode slice(std::uint32_t advanceMs = 0) {
    ticks += advanceMs;
    return mod.doStep();
  }

  // Everything the program sent since the last call.
  TBytes drain() {
    TBytes out;
    for (;;) {
      pollfd p{pty.master(), POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) break;
      std::uint8_t buf[4096];
      const ssize_t n = ::read(pty.master(), buf, sizeof buf);
      if (n <= 0) break;
      out.insert(out.end(), buf, buf + n);
    }
    return out;
  }

  // The module answers: the bytes reach the receive buffer through the
  // serial events, as they do in a run.
  void reply(const TBytes& bytes) {
    const int before = mod.receivedCount();
    pty.send(bytes);
    ASSERT_TRUE(
        testsupport::ServeUntil([&] { return mod.receivedCount() >= before + static_cast<int>(bytes.size()); }));
  }

  // A boot loader reply with `payload` under `key`.
  TBytes loaderReply(const TBytes& payload, std::uint16_t key, std::uint8_t address = 0) {
    TBytes s;
    Scramble(payload, 1, key, s);
    TBytes out{0xEE, 0xEE, address};
    out.insert(out.end(), s.begin(), s.end());
    return out;
  }

  // Unscrambles a boot loader frame: its key and plain payload.
  static std::uint16_t FrameKey(const TBytes& frame) { return static_cast<std::uint16_t>((frame[3] << 8) | frame[4]); }
  static TBytes FramePayload(const TBytes& frame) {
    TBytes plain;
    Descramble(TBytes(frame.begin() + 5, frame.end()), 1, FrameKey(frame), plain);
    return plain;
  }
  // The key the frame's scrambling leaves, which the reply continues.
  static std::uint16_t KeyAfter(const TBytes& frame) {
    TBytes again;
    return Scramble(FramePayload(frame), 1, FrameKey(frame), again);
  }

  speed_t lineSpeed() const {
    const termios t = pty.settings();
    return ::cfgetospeed(&t);
  }
  bool twoStopBits() const { return (pty.settings().c_cflag & CSTOPB) != 0; }

  testsupport::PtyPair pty;
  std::uint32_t ticks = 5'000'000;
  TDataMod engine;
  TDataModProbe mod{engine};
};
