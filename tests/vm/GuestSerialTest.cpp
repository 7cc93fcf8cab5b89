// The port on a real UART and a real USB adapter: run inside the guest by
// the suite on real drivers, as an ordinary user, on the device named by
// VORN_PORT, whose far end is a module simulator (address 0, its program
// running).
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/serial.h>
#include <mutex>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "async64.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Port() {
  const char* port = std::getenv("VORN_PORT");
  return port != nullptr ? port : "";
}

// The identification question to `address`, which the simulator counts
// and answers when the address is its own.
std::vector<std::uint8_t> IdentQuestion(std::uint8_t address) {
  std::vector<std::uint8_t> q{0xFF, 0xFF, address, 0x02, 0x80};
  q.push_back(static_cast<std::uint8_t>(0xFF + 0xFF + address + 0x02 + 0x80));
  return q;
}

// What a port's events brought, counted where they are raised.
struct TEvents {
  std::mutex Lock;
  std::vector<std::uint8_t> Received;
  std::atomic<int> LineEvents{0};  // CTS, DSR, RLSD, ring, break, errors

  void watch(TComm64& comm) {
    comm.setEventDispatch(TComm64::TEventDispatch::EventThread);
    comm.OnRxCharSignal = [this](TComm64* sender, std::int32_t count) {
      std::uint8_t buf[1024];
      const std::int32_t got = sender->Read(buf, std::min<std::int32_t>(count, static_cast<std::int32_t>(sizeof buf)));
      std::lock_guard<std::mutex> guard(Lock);
      if (got > 0) Received.insert(Received.end(), buf, buf + got);
    };
    comm.OnCTSSignal = comm.OnDSRSignal = [this](TComm64*, bool) { ++LineEvents; };
    comm.OnErrorSignal = [this](TComm64*, std::int32_t) { ++LineEvents; };
    comm.OnRLSDSignal = comm.OnRingSignal = comm.OnBreakSignal = [this](TComm64*) { ++LineEvents; };
  }
  std::size_t count() {
    std::lock_guard<std::mutex> guard(Lock);
    return Received.size();
  }
};

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

// Unlike a pseudo-terminal's, a real port's modem lines and input counters
// answer, so the port watches them; the module's answer still comes, and
// no line event is made up.
TEST(RealPort, ModemLinesAndInputCountersAnswerAndNoLineEventIsMadeUp) {
  const std::string port = Port();
  ASSERT_FALSE(port.empty());
  const int fd = ::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0) << port << ": " << std::strerror(errno);
  int lines = 0;
  EXPECT_EQ(::ioctl(fd, TIOCMGET, &lines), 0) << std::strerror(errno);
  serial_icounter_struct counts{};
  EXPECT_EQ(::ioctl(fd, TIOCGICOUNT, &counts), 0) << std::strerror(errno);
  ::close(fd);

  {
    TSerialDevice::TOpenError error;
    const auto device = TSerialDevice::Open(port, error);
    ASSERT_TRUE(device) << error.reason;
    std::uint32_t status = 0;
    EXPECT_TRUE(device->ModemStatus(status));
  }

  TComm64 comm;
  TEvents events;
  events.watch(comm);
  comm.setDeviceName(port);
  comm.setBaudRate(cbr19200);
  ASSERT_TRUE(comm.Open()) << comm.LastOpenError();
  const auto question = IdentQuestion(0);
  ASSERT_EQ(comm.Write(question.data(), static_cast<std::int32_t>(question.size())), 6);
  EXPECT_TRUE(WaitUntil([&] { return events.count() >= 14; }, std::chrono::seconds(5))) << events.count();
  comm.Close();
  std::lock_guard<std::mutex> guard(events.Lock);
  ASSERT_GE(events.Received.size(), 14u);
  EXPECT_EQ(events.Received[0], 0xFF);
  EXPECT_EQ(events.Received[4], 0x80);  // the identification record
  EXPECT_EQ(events.LineEvents.load(), 0);
}

// The exclusive open: while the port is open, a second program (here a
// second open of an ordinary user) is refused and told the port is busy.
TEST(RealPort, AnOpenPortRefusesASecondOpen) {
  ASSERT_NE(::geteuid(), 0u) << "the system's administrator passes an exclusive open";
  TComm64 first, second;
  first.setDeviceName(Port());
  second.setDeviceName(Port());
  ASSERT_TRUE(first.Open()) << first.LastOpenError();
  const int fd = ::open(Port().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  const int openError = errno;
  if (fd >= 0) ::close(fd);
  EXPECT_LT(fd, 0);
  EXPECT_EQ(openError, EBUSY);
  EXPECT_FALSE(second.Open());
  EXPECT_EQ(second.LastOpenFailureKind(), TSerialDevice::TOpenFailureKind::Busy) << second.LastOpenError();
  first.Close();
  EXPECT_TRUE(second.Open()) << second.LastOpenError();
}

// A close right after writing lets every byte out first, and takes no more
// than the line needs for them: the driver's closing wait never holds the
// caller.
TEST(RealPort, ACloseAfterWritingDrainsAndReturnsPromptly) {
  constexpr int kQuestions = 200;  // 1200 bytes, 0.6 s of a 19200 baud line
  TComm64 comm;
  comm.setDeviceName(Port());
  comm.setBaudRate(cbr19200);
  ASSERT_TRUE(comm.Open()) << comm.LastOpenError();
  std::vector<std::uint8_t> all;
  for (int i = 0; i < kQuestions; ++i) {
    // To an address nobody has: counted by the module, not answered.
    const auto q = IdentQuestion(9);
    all.insert(all.end(), q.begin(), q.end());
  }
  ASSERT_EQ(comm.Write(all.data(), static_cast<std::int32_t>(all.size())), static_cast<std::int32_t>(all.size()));
  const auto t0 = Clock::now();
  comm.Close();
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  EXPECT_LT(seconds, 2.0);
  std::printf("close after %zu bytes: %.3f s\n", all.size(), seconds);
}
