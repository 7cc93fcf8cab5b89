#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <future>
#include <sys/resource.h>
#include <thread>

#include "CommAccess.h"
#include "LogStore.h"
#include "NoOpSerialDevice.h"
#include "Pty.h"
#include "async64.h"

using testsupport::PtyPair;
using testsupport::ServeUntil;

namespace {

class Comm : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread().Adopt();
    comm.setDeviceName(pty.slavePath());
  }
  PtyPair pty;
  TComm64 comm;
};

speed_t SpeedSeen(const PtyPair& pty) {
  const termios t = pty.settings();
  return ::cfgetospeed(&t);
}
bool TwoStopBitsSeen(const PtyPair& pty) { return (pty.settings().c_cflag & CSTOPB) != 0; }

double CpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

TEST(CommTypes, DefaultsAndMappingTables) {
  TComm64 c;
  EXPECT_EQ(c.DeviceName(), "COM2");
  EXPECT_EQ(c.BaudRate(), cbr2400);
  EXPECT_EQ(c.Parity(), paNone);
  EXPECT_EQ(c.Stopbits(), sb1_0);
  EXPECT_EQ(c.Databits(), da8);
  EXPECT_EQ(c.MonitorEvents(), kAllEvents);
  EXPECT_EQ(c.ReadBufferSize(), 1024);
  EXPECT_EQ(c.WriteBufferSize(), 1024);
  EXPECT_FALSE(c.IsOpen());
  EXPECT_EQ(EventMaskOf(kAllEvents), 0x01FFu);
  EXPECT_EQ(EventMaskOf(EventSet(evRxChar)), EV_RXCHAR);
  EXPECT_EQ(EventMaskOf(EventSet(evBreak) | EventSet(evTxEmpty)), EV_BREAK | EV_TXEMPTY);
  EXPECT_EQ(BaudRateValue(cbr110), 110u);
  EXPECT_EQ(BaudRateValue(cbr57600), 57600u);
  EXPECT_EQ(BaudRateValue(cbr921600), 921600u);
  EXPECT_EQ(ParityValue(paSpace), 4);
  EXPECT_EQ(StopBitsValue(sb2_0), 2);
  EXPECT_EQ(ByteSizeValue(da4), 4);
  EXPECT_EQ(ByteSizeValue(da8), 8);
}

TEST(CommOpen, MissingDeviceAnswersFalseWithTheReason) {
  TComm64 c;
  c.setDeviceName("/dev/vorn-no-such-port");
  EXPECT_FALSE(c.Open());
  EXPECT_FALSE(c.IsOpen());
  EXPECT_EQ(c.LastOpenErrorCode(), ENOENT);
  EXPECT_EQ(c.LastOpenError(), "No such file or directory");
  EXPECT_EQ(c.LastOpenFailureKind(), TSerialDevice::TOpenFailureKind::NotFound);
  c.setDeviceName("/dev/null");  // a device, but no serial line
  EXPECT_FALSE(c.Open());
  EXPECT_FALSE(c.IsOpen());
  EXPECT_EQ(c.LastOpenFailureKind(), TSerialDevice::TOpenFailureKind::Other);
}

// The system's error numbers as the kinds every system shares, which the
// operator's advice follows (root, who runs the tests, is neither refused
// nor kept out of a port held exclusively, so these are the numbers alone).
TEST(CommOpen, OpenErrorsHaveTheirKinds) {
  using K = TSerialDevice::TOpenFailureKind;
  const std::pair<int, K> cases[] = {{ENOENT, K::NotFound},  {ENODEV, K::NotFound},   {ENXIO, K::NotFound},
                                     {ENOTDIR, K::NotFound}, {EACCES, K::Permission}, {EPERM, K::Permission},
                                     {EBUSY, K::Busy},       {EIO, K::Other},         {ENOTTY, K::Other}};
  for (const auto& [code, kind] : cases) EXPECT_EQ(TSerialDevice::OpenFailureKindOf(code), kind) << code;
}

TEST_F(Comm, OpenCloseReopen) {
  ASSERT_TRUE(comm.Open());
  EXPECT_TRUE(comm.IsOpen());
  ASSERT_TRUE(comm.Open());  // reopening closes the old handle first
  EXPECT_TRUE(comm.IsOpen());
  comm.Close();
  EXPECT_FALSE(comm.IsOpen());
  comm.Close();  // closing a closed port does nothing
  ASSERT_TRUE(comm.Open());
  EXPECT_TRUE(comm.IsOpen());
}

TEST_F(Comm, LineSettingsSeenByTheOtherSide) {
  comm.setBaudRate(cbr19200);
  ASSERT_TRUE(comm.Open());
  EXPECT_EQ(SpeedSeen(pty), B19200);
  EXPECT_FALSE(TwoStopBitsSeen(pty));
  comm.setBaudRate(cbr57600);  // applied at once on an open port
  EXPECT_EQ(SpeedSeen(pty), B57600);
  EXPECT_FALSE(TwoStopBitsSeen(pty));
  comm.setStopbits(sb2_0);
  EXPECT_TRUE(TwoStopBitsSeen(pty));
  EXPECT_EQ(SpeedSeen(pty), B57600);
  comm.Close();
  comm.setBaudRate(cbr9600);  // stored, applied by the next Open
  ASSERT_TRUE(comm.Open());
  EXPECT_EQ(SpeedSeen(pty), B9600);
  EXPECT_TRUE(TwoStopBitsSeen(pty));
  comm.setParity(paEven);  // a pseudo-terminal refuses parity: not reported
  EXPECT_EQ(comm.Parity(), paEven);
  EXPECT_TRUE(comm.IsOpen());
}

TEST_F(Comm, ByteExactRoundTrips) {
  ASSERT_TRUE(comm.Open());
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  bytes.push_back(0x00);
  bytes.push_back(0xFF);
  ASSERT_EQ(comm.Write(bytes.data(), static_cast<std::int32_t>(bytes.size())), 258);
  EXPECT_EQ(pty.receive(bytes.size()), bytes);

  comm.OnRxCharSignal = nullptr;  // read directly, no handler
  pty.send(bytes);
  std::vector<std::uint8_t> back(258);
  EXPECT_EQ(comm.Read(back.data(), 258), 258);
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(comm.FailCount(), 0);
}

TEST_F(Comm, CountsBelowOneTouchNothing) {
  ASSERT_TRUE(comm.Open());
  std::uint8_t b = 0;
  EXPECT_EQ(comm.Write(&b, 0), -2);
  EXPECT_EQ(comm.Read(&b, 0), -1);
  EXPECT_EQ(comm.Write(&b, -5), -2);
  EXPECT_EQ(comm.FailCount(), 0);
  EXPECT_TRUE(comm.IsOpen());
}

TEST_F(Comm, FourFailuresInARowCloseThePort) {
  comm.setTransferTimeoutMs(20);
  ASSERT_TRUE(comm.Open());
  std::uint8_t b[4];
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(comm.Read(b, 4), -1);  // nothing arrives within the bound
    EXPECT_EQ(comm.FailCount(), i);
  }
  EXPECT_TRUE(comm.IsOpen());
  EXPECT_EQ(comm.Write(b, 1), 1);  // a success starts the count again
  EXPECT_EQ(comm.FailCount(), 0);
  for (int i = 1; i <= 3; ++i) comm.Read(b, 4);
  EXPECT_TRUE(comm.IsOpen());
  EXPECT_EQ(comm.Read(b, 4), -1);
  EXPECT_FALSE(comm.IsOpen());
  // later calls fail at once
  const auto t0 = std::chrono::steady_clock::now();
  comm.setTransferTimeoutMs(40000);
  EXPECT_EQ(comm.Read(b, 4), -1);
  EXPECT_EQ(comm.Write(b, 4), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
  ASSERT_TRUE(comm.Open());
  EXPECT_EQ(comm.FailCount(), 0);
}

TEST_F(Comm, EventsArriveOnTheMainThreadWithTheCount) {
  std::vector<std::uint8_t> got;
  bool offMain = false;
  comm.OnRxCharSignal = [&](TComm64* sender, std::int32_t count) {
    offMain |= !MainThread().IsMainThread() || sender != &comm;
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(count));
    if (count > 0 && sender->Read(buf.data(), count) == count) got.insert(got.end(), buf.begin(), buf.end());
  };
  ASSERT_TRUE(comm.Open());
  pty.send({0x00, 0xFF, 0x10, 0x20, 0x30});
  ASSERT_TRUE(ServeUntil([&] { return got.size() >= 5; }));
  pty.send({0x40, 0x50});
  ASSERT_TRUE(ServeUntil([&] { return got.size() >= 7; }));
  EXPECT_EQ(got, (std::vector<std::uint8_t>{0x00, 0xFF, 0x10, 0x20, 0x30, 0x40, 0x50}));
  EXPECT_FALSE(offMain);
}

// Handlers that lock what they touch run on the event thread: bytes are
// announced while the main thread serves nothing, in arrival order, and such
// a handler may still close the port.
TEST_F(Comm, EventThreadDispatchNeedsNoMainThread) {
  std::mutex lock;
  std::condition_variable arrived;
  std::vector<std::uint8_t> got;
  bool onMain = false;
  bool closeNow = false;
  comm.setEventDispatch(TComm64::TEventDispatch::EventThread);
  comm.OnRxCharSignal = [&](TComm64* sender, std::int32_t count) {
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::max(count, 1)));
    const std::int32_t n = count > 0 ? sender->Read(buf.data(), count) : 0;
    std::lock_guard<std::mutex> guard(lock);
    onMain |= MainThread().IsMainThread();
    if (n > 0) got.insert(got.end(), buf.begin(), buf.begin() + n);
    if (closeNow) sender->Close();
    arrived.notify_all();
  };
  ASSERT_TRUE(comm.Open());
  const auto waitFor = [&](std::size_t size) {
    std::unique_lock<std::mutex> guard(lock);
    return arrived.wait_for(guard, std::chrono::seconds(5), [&] { return got.size() >= size; });
  };
  pty.send({0x01, 0x02, 0x03});
  ASSERT_TRUE(waitFor(3));  // no ServeUntil: the main thread only waits here
  {
    std::lock_guard<std::mutex> guard(lock);
    closeNow = true;
  }
  pty.send({0x04});
  ASSERT_TRUE(waitFor(4));
  EXPECT_EQ(got, (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04}));
  EXPECT_FALSE(onMain);
  EXPECT_FALSE(comm.IsOpen());
  ASSERT_TRUE(comm.Open());  // the thread that closed its own port is reaped
}

TEST_F(Comm, UnreadBytesAreAnnouncedAgainWhenMoreArrive) {
  std::vector<std::int32_t> counts;
  comm.OnRxCharSignal = [&](TComm64*, std::int32_t count) { counts.push_back(count); };
  ASSERT_TRUE(comm.Open());
  pty.send({1, 2, 3});
  ASSERT_TRUE(ServeUntil([&] { return !counts.empty(); }));
  MainThread().ServeFor(std::chrono::milliseconds(150));
  EXPECT_EQ(counts.size(), 1u);  // not announced again while nothing new came
  pty.send({4});
  ASSERT_TRUE(ServeUntil([&] { return counts.size() == 2; }));
  EXPECT_EQ(counts.back(), 4);
}

TEST_F(Comm, ThrowingHandlerEndsThatDispatchOnly) {
  int rx = 0, tx = 0;
  comm.OnRxCharSignal = [&](TComm64* sender, std::int32_t count) {
    ++rx;
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::max(count, 1)));
    if (count > 0) sender->Read(buf.data(), count);
    throw std::runtime_error("handler failed");
  };
  comm.OnTxEmptySignal = [&](TComm64*) { ++tx; };
  comm.setMonitorEvents(EventSet(evRxChar));  // only our own dispatches below carry TXEMPTY
  ASSERT_TRUE(comm.Open());
  TComm64TestAccess::Dispatch(comm, EV_RXCHAR | EV_TXEMPTY);
  EXPECT_EQ(rx, 1);
  EXPECT_EQ(tx, 0);  // skipped: it comes after the failing handler
  TComm64TestAccess::Dispatch(comm, EV_TXEMPTY);
  EXPECT_EQ(tx, 1);
  pty.send({9});
  ASSERT_TRUE(ServeUntil([&] { return rx == 2; }));  // the next dispatch runs normally
}

TEST_F(Comm, DispatchWithoutBytesOrModemLines) {
  std::vector<std::int32_t> counts;
  int cts = 0;
  std::vector<bool> dsr;
  comm.OnRxCharSignal = [&](TComm64*, std::int32_t count) { counts.push_back(count); };
  comm.OnCTSSignal = [&](TComm64*, bool) { ++cts; };
  comm.OnDSRSignal = [&](TComm64*, bool state) { dsr.push_back(state); };
  comm.setMonitorEvents(0);
  ASSERT_TRUE(comm.Open());
  TComm64TestAccess::Dispatch(comm, EV_RXCHAR | EV_CTS | EV_DSR);
  EXPECT_EQ(counts, std::vector<std::int32_t>{0});  // nothing waiting: Count 0
  EXPECT_EQ(cts, 0);                                // a pseudo-terminal has no modem lines to read
  EXPECT_EQ(dsr, std::vector<bool>{true});          // nothing holds transmission for DSR
}

TEST_F(Comm, CloseFromInsideAHandler) {
  int calls = 0;
  comm.OnRxCharSignal = [&](TComm64* sender, std::int32_t) {
    ++calls;
    sender->Close();
  };
  ASSERT_TRUE(comm.Open());
  pty.send({1});
  ASSERT_TRUE(ServeUntil([&] { return calls == 1; }));
  EXPECT_FALSE(comm.IsOpen());
  ASSERT_TRUE(comm.Open());  // the stopped thread is gone without a deadlock
  EXPECT_TRUE(comm.IsOpen());
}

TEST_F(Comm, CloseFromAnotherThreadWhileEventsFlow) {
  std::atomic<int> seen{0};
  comm.OnRxCharSignal = [&](TComm64* sender, std::int32_t count) {
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::max(count, 1)));
    if (count > 0) sender->Read(buf.data(), count);
    ++seen;
  };
  ASSERT_TRUE(comm.Open());
  pty.send({1, 2, 3});
  std::atomic<bool> closed{false};
  std::thread closer([&] {
    while (seen.load() == 0) std::this_thread::yield();
    comm.Close();  // waits for the event thread, whose hand-over the main thread serves
    closed = true;
    MainThread().Wake();
  });
  ASSERT_TRUE(ServeUntil([&] { return closed.load(); }));
  closer.join();
  EXPECT_FALSE(comm.IsOpen());
}

TEST(CommLifetime, DestroyingAnOpenComponentClosesIt) {
  MainThread().Adopt();
  PtyPair pty;
  {
    TComm64 comm;
    comm.setDeviceName(pty.slavePath());
    ASSERT_TRUE(comm.Open());
    pollfd p{pty.master(), POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0);
  }
  pollfd p{pty.master(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 1000), 1);
  EXPECT_TRUE(p.revents & POLLHUP);  // nobody holds the line any more
}

TEST(CommLifetime, OtherSideClosingMidReadEndsInFailuresAndAnIdleThread) {
  MainThread().Adopt();
  PtyPair pty;
  TComm64 comm;
  comm.setDeviceName(pty.slavePath());
  ASSERT_TRUE(comm.Open());
  auto reading = std::async(std::launch::async, [&] {
    std::uint8_t buf[10];
    return comm.Read(buf, 10);
  });
  pty.send({1, 2, 3});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  pty.closeMaster();            // the adapter is pulled out
  EXPECT_EQ(reading.get(), 3);  // what came before the hang-up
  std::uint8_t b[4];
  int failures = 0;
  while (comm.IsOpen() && failures < 10) {
    EXPECT_LT(comm.Write(b, 4), 1);
    ++failures;
  }
  EXPECT_EQ(failures, 4);
  EXPECT_FALSE(comm.IsOpen());

  // an open port whose other side vanished: the event thread must idle
  PtyPair second;
  TComm64 idle;
  idle.setDeviceName(second.slavePath());
  ASSERT_TRUE(idle.Open());
  second.closeMaster();
  const double before = CpuSeconds();
  MainThread().ServeFor(std::chrono::milliseconds(400));
  EXPECT_LT(CpuSeconds() - before, 0.15);
  idle.Close();
  EXPECT_FALSE(idle.IsOpen());
}

// A device whose event wait fails: the event thread ends, says why in the
// log and tells its owner, instead of leaving a port that looks open and
// never reports a byte again.
namespace {
class TFailingDevice final : public TNoOpSerialDevice {
 public:
  std::int32_t Write(const std::uint8_t*, std::int32_t, std::uint32_t) override { return -1; }
  std::int32_t Read(std::uint8_t*, std::int32_t, std::uint32_t) override { return -1; }
  TWait WaitEvent(std::uint32_t, std::uint32_t&) override { throw std::runtime_error("the device is gone"); }
  bool ClearError(TStatus&) override { return false; }
  bool ModemStatus(std::uint32_t&) override { return false; }
};
}  // namespace

TEST(EventThread, AFailureIsLoggedAndReported) {
  MainThread().Adopt();
  LogStore().Clear();
  TC32Thread thread(std::make_shared<TFailingDevice>(), kAllEvents);
  std::atomic<bool> failed{false};
  std::string reason;
  thread.SetOnFailure([&](TC32Thread*, const std::string& why) {
    reason = why;
    failed = true;
  });
  thread.Start();
  thread.WaitFor();
  EXPECT_TRUE(failed);
  EXPECT_EQ(reason, "the device is gone");
  const auto lines = LogStore().Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "TC32Thread: the event thread stopped: the device is gone");
}

// A run pins the device it started on. Reopening by name (the switch of
// line settings) must never reach another device that took the name, and a
// device that went away is not opened again.
TEST(CommPinned, AVanishedDeviceIsGoneAndNeverReopened) {
  MainThread().Adopt();
  PtyPair pty;
  TComm64 comm;
  comm.setDeviceName(pty.slavePath());
  ASSERT_TRUE(comm.Open());
  comm.pinDevice();
  EXPECT_EQ(comm.DeviceLoss(), TComm64::TDeviceLoss::None);
  EXPECT_FALSE(comm.DeviceIdentity().empty());
  pty.closeMaster();  // the adapter pulled
  // The event thread sees the hang-up at once; the limit only keeps a
  // broken test from hanging.
  EXPECT_TRUE(ServeUntil([&] { return comm.DeviceLoss() == TComm64::TDeviceLoss::Gone; }, 5000));
  comm.Close();
  EXPECT_FALSE(comm.Open());
  EXPECT_EQ(comm.DeviceLoss(), TComm64::TDeviceLoss::Gone);
  comm.unpinDevice();
  EXPECT_EQ(comm.DeviceLoss(), TComm64::TDeviceLoss::None);
}

TEST(CommPinned, ANameThatNowReachesAnotherDeviceIsNotOpened) {
  MainThread().Adopt();
  PtyPair first, second;
  const std::string link = ::testing::TempDir() + "vorn_pinned_" + std::to_string(::getpid());
  ::unlink(link.c_str());
  ASSERT_EQ(::symlink(first.slavePath().c_str(), link.c_str()), 0);
  TComm64 comm;
  comm.setDeviceName(link);
  ASSERT_TRUE(comm.Open());
  comm.pinDevice();
  comm.Close();
  ASSERT_TRUE(comm.Open());  // the same device again: fine
  EXPECT_EQ(comm.DeviceLoss(), TComm64::TDeviceLoss::None);
  comm.Close();
  // The link now leads to another device, as a reused adapter name would.
  ASSERT_EQ(::unlink(link.c_str()), 0);
  ASSERT_EQ(::symlink(second.slavePath().c_str(), link.c_str()), 0);
  EXPECT_FALSE(comm.Open());
  EXPECT_FALSE(comm.IsOpen());
  EXPECT_EQ(comm.DeviceLoss(), TComm64::TDeviceLoss::Replaced);
  const std::uint8_t byte = 0x55;
  EXPECT_LT(comm.Write(&byte, 1), 1);
  EXPECT_TRUE(second.receive(1, 100).empty());
  // A new run (the pin let go) may open whatever the name reaches now.
  comm.unpinDevice();
  EXPECT_TRUE(comm.Open());
  comm.Close();
  ::unlink(link.c_str());
}

// Root passes the exclusive open: the lock on the device is what keeps a
// second run off a port that one already works, under any name of it.
TEST_F(Comm, ASecondOpenOfTheDeviceIsRefusedWhoeverAsks) {
  ASSERT_TRUE(comm.Open());
  const std::string link = ::testing::TempDir() + "vorn_port_link_" + std::to_string(::getpid());
  ::unlink(link.c_str());
  ASSERT_EQ(::symlink(pty.slavePath().c_str(), link.c_str()), 0);
  for (const std::string& name : {pty.slavePath(), link}) {
    TComm64 second;
    second.setDeviceName(name);
    EXPECT_FALSE(second.Open()) << name;
    EXPECT_EQ(second.LastOpenFailureKind(), TSerialDevice::TOpenFailureKind::Busy) << name;
  }
  comm.Close();
  TComm64 after;
  after.setDeviceName(link);
  EXPECT_TRUE(after.Open());
  ::unlink(link.c_str());
}
