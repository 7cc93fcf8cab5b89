// The USB adapter's latency timer at a port's open: the judgement of the
// facts, sysfs read from a folder of the test's own, the low-latency
// request and its restore through the driver's ioctls played by the test,
// and a real pseudo-terminal, which refuses the request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <termios.h>
#include <unistd.h>

#include "LogStore.h"
#include "LowLatency.h"
#include "PortLatency.h"
#include "Pty.h"
#include "SysfsPort.h"
#include "async64.h"

namespace {

namespace fs = std::filesystem;
using K = TAdapterLatency::TKind;
using R = TAdapterLatency::TRequest;

// Facts as an open would collect them, always for ttyUSB0. A refused request carries ENOTTY and
// the system's text for it, which the expected line quotes.
TAdapterLatency Facts(K kind, const char* driver, const char* maker, std::optional<std::uint32_t> timerMs,
                      R request = R::NotMade) {
  TAdapterLatency f;
  f.kind = kind;
  f.port = "ttyUSB0";
  f.driver = driver;
  f.maker = maker;
  f.timerMs = timerMs;
  f.request = request;
  if (request == R::Refused) {
    f.requestError = ENOTTY;
    f.requestErrorText = std::strerror(ENOTTY);
  }
  return f;
}

TEST(AdapterLatencyVerdict, HintOnlyWhereAnAdapterHoldsAnswersBack) {
  struct TCase {
    TAdapterLatency facts;
    bool hint;
    const char* line;
  };
  // The limit lies between 2 and 3 ms: 3 gives the hint, 2 does not. A timer that could not be
  // read gives no hint, and an empty maker drops out of the brackets together with its comma. For
  // a port of unknown kind only a granted request earns a log line; a refused one stays silent.
  const TCase cases[] = {
      {Facts(K::TimerAdapter, "ftdi_sio", "FTDI", 16), true,
       "Port ttyUSB0: USB adapter (ftdi_sio, FTDI), latency timer 16 ms: answers reach the program late, writing "
       "takes longer"},
      {Facts(K::TimerAdapter, "ftdi_sio", "FTDI", 3), true,
       "Port ttyUSB0: USB adapter (ftdi_sio, FTDI), latency timer 3 ms: answers reach the program late, writing "
       "takes longer"},
      {Facts(K::TimerAdapter, "ftdi_sio", "FTDI", 2), false,
       "Port ttyUSB0: USB adapter (ftdi_sio, FTDI), latency timer 2 ms"},
      {Facts(K::TimerAdapter, "ftdi_sio", "", 1, R::Granted), false,
       "Port ttyUSB0: USB adapter (ftdi_sio), latency timer 1 ms (low-latency mode asked for)"},
      {Facts(K::TimerAdapter, "ftdi_sio", "FTDI", 16, R::Refused), true,
       "Port ttyUSB0: USB adapter (ftdi_sio, FTDI): the driver refused the low-latency mode (Inappropriate ioctl for "
       "device), latency timer 16 ms"},
      {Facts(K::TimerAdapter, "FTDIBUS", "", std::nullopt), false,
       "Port ttyUSB0: USB adapter (FTDIBUS): latency timer unknown"},
      {Facts(K::OtherAdapter, "cp210x", "Silicon Labs", std::nullopt), false,
       "Port ttyUSB0: adapter (cp210x, Silicon Labs) without a latency timer to read, left as it is"},
      {Facts(K::OtherAdapter, "", "", std::nullopt), false,
       "Port ttyUSB0: adapter (unknown driver) without a latency timer to read, left as it is"},
      // No USB adapter: it opens as it always did, without a word.
      {Facts(K::NotUsb, "serial8250", "", std::nullopt), false, ""},
      {Facts(K::Unknown, "", "", std::nullopt, R::Refused), false, ""},
      {Facts(K::Unknown, "", "", std::nullopt, R::Granted), false,
       "Port ttyUSB0: low-latency mode asked of its driver"},
  };
  for (const TCase& c : cases) {
    const TLatencyVerdict v = AdapterLatencyVerdict(c.facts);
    EXPECT_EQ(v.hint, c.hint) << c.line;
    EXPECT_EQ(v.logLine, c.line);
  }
}

// A sysfs of the test's own: an FTDI adapter, a CP210x, a built-in port.
class SysfsFixture : public ::testing::Test {
 protected:
  // Builds the links a lookup follows: dev/char/major:minor leads to the tty node, the node's
  // device link to the port, and the port's driver link to a folder named after the driver. The
  // USB device above the port carries the maker and a subsystem link ending in usb, which the
  // built-in port lacks.
  void SetUp() override {
    FRoot = fs::temp_directory_path() / ("vorn-sysfs-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers must go first, as creating a link that already exists throws.
    fs::remove_all(FRoot);
    fs::create_directories(FRoot / "bus/usb");
    fs::create_directories(FRoot / "bus/usb-serial/drivers/ftdi_sio");
    fs::create_directories(FRoot / "bus/usb-serial/drivers/cp210x");
    fs::create_directories(FRoot / "bus/platform/drivers/serial8250");
    fs::create_directories(FRoot / "dev/char");
    usbPort("1-2", "FTDI", "ftdi_sio", "ttyUSB0", 188, 0, "16");
    // The null timer leaves out the latency_timer file, as for a driver that offers none.
    usbPort("1-3", "Silicon Labs", "cp210x", "ttyUSB1", 188, 1, nullptr);
    const fs::path platform = FRoot / "devices/platform/serial8250";
    fs::create_directories(platform / "tty/ttyS0");
    fs::create_directory_symlink("../../../bus/platform/drivers/serial8250", platform / "driver");
    // Relative to the folder holding the link: two steps up from tty/ttyS0 is the platform device
    // itself.
    fs::create_directory_symlink("../..", platform / "tty/ttyS0/device");
    fs::create_directory_symlink("../../devices/platform/serial8250/tty/ttyS0", FRoot / "dev/char/4:64");
  }
  void TearDown() override { fs::remove_all(FRoot); }

  // Adds one adapter. For "1-2" and ttyUSB0 the port is 1-2/1-2:1.0/ttyUSB0 and its tty node lies
  // below that in tty/ttyUSB0. The links are relative, so their number of steps up must match the
  // depth of these paths: five from the USB device to the root, seven from the port.
  void usbPort(const std::string& usb, const char* maker, const std::string& driver, const std::string& tty,
               unsigned major, unsigned minor, const char* timer) {
    const fs::path device = FRoot / "devices/pci0000:00/0000:00:14.0/usb1" / usb;
    const fs::path port = device / (usb + ":1.0") / tty;
    fs::create_directories(port / "tty" / tty);
    std::ofstream(device / "manufacturer") << maker << "\n";
    // Both adapters get the same id, yet the tests expect different kinds for them, so this value
    // does not tell them apart.
    std::ofstream(device / "idVendor") << "0403\n";
    fs::create_directory_symlink("../../../../../bus/usb", device / "subsystem");
    fs::create_directory_symlink("../../../../../../../bus/usb-serial/drivers/" + driver, port / "driver");
    fs::create_directory_symlink("../..", port / "tty" / tty / "device");
    if (timer) std::ofstream(port / "latency_timer") << timer << "\n";
    fs::create_directory_symlink(
        "../../devices/pci0000:00/0000:00:14.0/usb1/" + usb + "/" + usb + ":1.0/" + tty + "/tty/" + tty,
        FRoot / "dev/char" / (std::to_string(major) + ":" + std::to_string(minor)));
  }
  fs::path timerFile() const {
    return FRoot / "devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB0/latency_timer";
  }

  fs::path FRoot;
};

TEST_F(SysfsFixture, ReadsTheAdapterBehindADevice) {
  const TSysfsPort ftdi = ReadSysfsPort(FRoot, 188, 0);
  EXPECT_TRUE(ftdi.found);
  EXPECT_TRUE(ftdi.usb);
  EXPECT_EQ(ftdi.ttyName, "ttyUSB0");
  EXPECT_EQ(ftdi.driver, "ftdi_sio");
  EXPECT_EQ(ftdi.maker, "FTDI");
  EXPECT_EQ(ftdi.timerMs, std::optional<std::uint32_t>(16));
  // The path found may run through links, so both sides are resolved before they are compared.
  EXPECT_EQ(fs::canonical(ftdi.timerFile), fs::canonical(timerFile()));

  const TSysfsPort cp = ReadSysfsPort(FRoot, 188, 1);
  EXPECT_TRUE(cp.usb);
  EXPECT_EQ(cp.driver, "cp210x");
  EXPECT_EQ(cp.maker, "Silicon Labs");
  EXPECT_TRUE(cp.timerFile.empty());
  EXPECT_FALSE(cp.timerMs);

  const TSysfsPort builtIn = ReadSysfsPort(FRoot, 4, 64);
  EXPECT_TRUE(builtIn.found);
  EXPECT_FALSE(builtIn.usb);
  EXPECT_EQ(builtIn.driver, "serial8250");
  EXPECT_TRUE(builtIn.maker.empty());

  EXPECT_FALSE(ReadSysfsPort(FRoot, 136, 3).found);  // a pseudo-terminal has no node there
  EXPECT_FALSE(ReadSysfsPort(FRoot / "nothing", 188, 0).found);
}

TEST_F(SysfsFixture, ATimerThatIsNoNumberIsUnknown) {
  // The whole text must be a number: a unit after it or a minus sign makes the timer unknown,
  // while the line end is accepted.
  for (const char* text : {"", "x", "-1", "16 ms"}) {
    std::ofstream(timerFile(), std::ios::trunc) << text << "\n";
    EXPECT_FALSE(ReadLatencyTimer(timerFile())) << text;
  }
  std::ofstream(timerFile(), std::ios::trunc) << "1\n";
  EXPECT_EQ(ReadLatencyTimer(timerFile()), std::optional<std::uint32_t>(1));
}

// The driver's ioctls as the test plays them: FTDI's driver sets its timer
// to 1 ms in low-latency mode and back to 16 ms without it.
struct TFakeDriver {
  // What the driver holds now: a get copies it out, a set replaces it whole.
  serial_struct state{};
  int refuseGet = 0, refuseSet = 0;  // errno to fail with; 0 grants
  // Refused calls are counted too.
  int gets = 0, sets = 0;
  fs::path timerFile;

  // The functions capture this object, so it must outlive the TSerialIoctls it gives out.
  TSerialIoctls io() {
    return {[this](serial_struct& s) {
              ++gets;
              if (refuseGet) {
                errno = refuseGet;
                return -1;
              }
              s = state;
              return 0;
            },
            [this](const serial_struct& s) {
              ++sets;
              if (refuseSet) {
                errno = refuseSet;
                return -1;
              }
              state = s;
              if (!timerFile.empty())
                std::ofstream(timerFile, std::ios::trunc) << ((s.flags & ASYNC_LOW_LATENCY) ? "1" : "16") << "\n";
              return 0;
            }};
  }
};

TEST_F(SysfsFixture, AnFtdiAdapterGetsLowLatencyAndItsFlagsBackAtClose) {
  TFakeDriver driver;
  // Flags and a base rate unrelated to latency, there to show that the request and the restore
  // leave them alone.
  driver.state.flags = ASYNC_SKIP_TEST | ASYNC_SPD_HI;
  driver.state.baud_base = 3000000;
  driver.timerFile = timerFile();
  std::optional<int> restore;
  // The file starts at 16. The granted request makes the fake driver write 1 into it, and the
  // facts must show that 1, so the timer has to be read again after the request. restore receives
  // the flags from before it.
  const TAdapterLatency facts = LowerPortLatency(driver.io(), FRoot, 188, 0, "/dev/serial/by-id/usb-FTDI", restore);
  EXPECT_EQ(facts.kind, K::TimerAdapter);
  EXPECT_EQ(facts.port, "ttyUSB0");  // the name the hint's sysfs path takes
  EXPECT_EQ(facts.request, R::Granted);
  EXPECT_EQ(facts.timerMs, std::optional<std::uint32_t>(1));  // read after the request
  EXPECT_EQ(facts.driver, "ftdi_sio");
  EXPECT_EQ(facts.remedy, TAdapterLatency::TRemedy::Udev);
  EXPECT_FALSE(AdapterLatencyVerdict(facts).hint);
  EXPECT_EQ(driver.state.flags, ASYNC_SKIP_TEST | ASYNC_SPD_HI | ASYNC_LOW_LATENCY);
  EXPECT_EQ(driver.state.baud_base, 3000000);  // nothing else of the driver's settings changes
  // Asserted, since the value is dereferenced below.
  ASSERT_EQ(restore, std::optional<int>(ASYNC_SKIP_TEST | ASYNC_SPD_HI));

  // Only the flags are handed over, yet baud_base must survive. The restore therefore has to fetch
  // the current settings and change the flags in them, not send a structure with nothing else
  // filled in.
  RestoreLowLatency(driver.io(), *restore);
  EXPECT_EQ(driver.state.flags, ASYNC_SKIP_TEST | ASYNC_SPD_HI);
  EXPECT_EQ(driver.state.baud_base, 3000000);
  EXPECT_EQ(ReadLatencyTimer(timerFile()), std::optional<std::uint32_t>(16));
}

TEST_F(SysfsFixture, WhereTheDriverRefusesTheOperatorIsTold) {
  // The request is a get followed by a set, and a refusal of either must end the same way.
  for (const bool refuseGet : {true, false}) {
    TFakeDriver driver;
    (refuseGet ? driver.refuseGet : driver.refuseSet) = EPERM;
    // Starts with a value to prove that a refused request clears it.
    std::optional<int> restore = 7;
    const TAdapterLatency facts = LowerPortLatency(driver.io(), FRoot, 188, 0, "ttyUSB0", restore);
    EXPECT_EQ(facts.request, R::Refused);
    EXPECT_EQ(facts.requestError, EPERM);
    EXPECT_EQ(facts.timerMs, std::optional<std::uint32_t>(16));
    EXPECT_FALSE(restore);  // nothing changed, nothing to give back
    EXPECT_TRUE(AdapterLatencyVerdict(facts).hint);
  }
}

TEST_F(SysfsFixture, OnlyAnAdapterWithALongTimerIsAsked) {
  struct TCase {
    unsigned major, minor;
    const char* timer;  // written to the FTDI's file first
    K kind;
    int sets;
  };
  // The rows share one timer file, so each FTDI row writes its own start value. The row with 16
  // leaves a 1 behind, which the rows after it do not read.
  const TCase cases[] = {
      {188, 0, "1", K::TimerAdapter, 0},  // already short (a udev rule): left alone
      {188, 0, "2", K::TimerAdapter, 0},     {188, 0, "16", K::TimerAdapter, 1},
      {188, 1, nullptr, K::OtherAdapter, 0}, {4, 64, nullptr, K::NotUsb, 0},  // a built-in port opens as it always did
  };
  for (const TCase& c : cases) {
    if (c.timer) std::ofstream(timerFile(), std::ios::trunc) << c.timer << "\n";
    TFakeDriver driver;
    driver.timerFile = timerFile();
    std::optional<int> restore;
    const TAdapterLatency facts = LowerPortLatency(driver.io(), FRoot, c.major, c.minor, "tty", restore);
    EXPECT_EQ(facts.kind, c.kind) << c.major << ":" << c.minor;
    EXPECT_EQ(driver.sets, c.sets) << c.major << ":" << c.minor;
    // A port with nothing to lower must see no ioctl at all, neither set nor get.
    if (c.sets == 0) {
      EXPECT_EQ(driver.gets, 0) << "not even read";
    }
    // This holds for the 16 ms row too, because its granted request brings the timer down to 1
    // before the verdict.
    EXPECT_FALSE(AdapterLatencyVerdict(facts).hint);
  }
}

// The get already shows the flag, so no set is sent. Without flags to restore, closing the port
// will not switch off a mode that was on before it opened.
TEST(LowLatency, AlreadySetIsLeftAndNotRestored) {
  TFakeDriver driver;
  driver.state.flags = ASYNC_LOW_LATENCY;
  const TLowLatencyRequest r = RequestLowLatency(driver.io());
  EXPECT_EQ(r.result, TLowLatencyRequest::TResult::AlreadySet);
  EXPECT_FALSE(r.restoreFlags);
  EXPECT_EQ(driver.sets, 0);
}

// Compares field by field, since comparing the raw memory would also take in padding bytes.
bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
         ::cfgetispeed(&a) == ::cfgetispeed(&b) && ::cfgetospeed(&a) == ::cfgetospeed(&b);
}

// A pseudo-terminal has no serial driver's flags: the request is refused,
// and that changes nothing of the line.
TEST(LowLatency, APseudoTerminalRefusesAndKeepsItsSettings) {
  testsupport::PtyPair pty;
  // O_NOCTTY keeps the terminal from becoming the controlling one of the test process.
  const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // Read before and after the request, so that a side effect on the line would show as a
  // difference.
  termios before{}, after{};
  ASSERT_EQ(::tcgetattr(fd, &before), 0);
  const TLowLatencyRequest r = RequestLowLatency(TSerialIoctls::OfDescriptor(fd));
  EXPECT_EQ(r.result, TLowLatencyRequest::TResult::Refused);
  EXPECT_NE(r.error, 0);
  EXPECT_FALSE(r.restoreFlags);
  ASSERT_EQ(::tcgetattr(fd, &after), 0);
  EXPECT_TRUE(SameSettings(before, after));
  ::close(fd);
}

// The whole open on a pseudo-terminal: no adapter is behind it, so it opens
// exactly as before, without a log line, and the operator is told nothing.
TEST(LowLatency, APseudoTerminalOpensWithoutAWord) {
  testsupport::PtyPair pty;
  // The log is shared by the whole process, so lines from earlier tests would spoil the count
  // below.
  LogStore().Clear();
  TComm64 comm;
  comm.setDeviceName(pty.slavePath());
  ASSERT_TRUE(comm.Open());
  const auto facts = comm.AdapterLatency();
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->kind, K::Unknown);
  // A port of unknown kind is asked all the same, unlike one known to have no long timer. The
  // refusal is kept in the facts, but the verdict makes neither a hint nor a log line of it.
  EXPECT_EQ(facts->request, R::Refused);
  // No tty name was found for it, so the facts keep the name the port was opened by.
  EXPECT_EQ(facts->port, pty.slavePath());
  EXPECT_FALSE(AdapterLatencyVerdict(*facts).hint);
  EXPECT_EQ(LogStore().Count(), 0u);
  comm.Close();
}

}  // namespace
