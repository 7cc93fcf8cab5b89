#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <unistd.h>

#include "PortNames.h"

// C=n on the command line: the first serial port is ttyS0.
TEST(PortNameForNumber, CountsTtySFromZero) {
  EXPECT_EQ(PortNameForNumber("1", 1), "ttyS0");
  EXPECT_EQ(PortNameForNumber("3", 3), "ttyS2");
  EXPECT_EQ(PortNameForNumber("05", 5), "ttyS4");
  // A port opened as COMn is the one C=n names: the rule lives in one place.
  for (unsigned long n = 1; n <= 32; ++n)
    EXPECT_EQ(PortPath("COM" + std::to_string(n)), "/dev/" + PortNameForNumber(std::to_string(n), n));
}

// What the port's open reaches for each way of naming it.
TEST(PortPath, NamesUnderDev) {
  const struct {
    const char *name, *path;
  } cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/tmp/a/link", "/tmp/a/link"},
      {"ttyACM1", "/dev/ttyACM1"},
      {"pts/3", "/dev/pts/3"},
      {"COM1", "/dev/ttyS0"},
      {"com05", "/dev/ttyS4"},
      {"COM12", "/dev/ttyS11"},
      {"COMx", "/dev/COMx"},
      {"COM0", "/dev/COM0"},
      {"COM", "/dev/COM"},
      {"COM123456", "/dev/COM123456"},
  };
  for (const auto& c : cases) EXPECT_EQ(PortPath(c.name), c.path) << c.name;
}

// The name the port list shows and the operator gives, from the path the
// port opens by; the way back to the same path.
TEST(PortName, IsThePathWithoutDev) {
  const struct {
    const char *path, *name;
  } cases[] = {
      {"/dev/ttyUSB0", "ttyUSB0"},
      {"/dev/serial/by-id/usb-FTDI_A50285BI-if00-port0", "serial/by-id/usb-FTDI_A50285BI-if00-port0"},
      {"/dev/pts/3", "pts/3"},
      {"/tmp/a/link", "/tmp/a/link"},  // a path elsewhere is its own name
      {"ttyACM1", "ttyACM1"},
      {"/devices/ttyS0", "/devices/ttyS0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PortName(c.path), c.name) << c.path;
    if (c.path[0] == '/') {
      EXPECT_EQ(PortPath(PortName(c.path)), c.path) << c.path;
    }
  }
  // COMn is opened as the PC's port, and the list names that port.
  EXPECT_EQ(PortName(PortPath("COM3")), "ttyS2");
}

// Names that reach one device read the same, whatever form they take;
// two devices never do.
TEST(PortDeviceKey, NamesOfOneDeviceAgree) {
  const int first = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC),
            second = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_TRUE(first >= 0 && second >= 0 && ::grantpt(first) == 0 && ::unlockpt(first) == 0 && ::grantpt(second) == 0 &&
              ::unlockpt(second) == 0);
  const std::string pty = ::ptsname(first), other = ::ptsname(second);
  const auto link = std::filesystem::temp_directory_path() / ("vorn_port_link_" + std::to_string(::getpid()));
  std::filesystem::remove(link);
  std::filesystem::create_symlink(pty, link);
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {pty, link.string(), true},                       // a link and its target
      {pty, pty.substr(5), true},                       // without /dev/
      {pty, "/dev/pts/../pts/" + pty.substr(9), true},  // another spelling of the path
      {"COM1", "/dev/ttyS0", true},                     // the PC's first port, present or not
      {"COM1", "ttyS0", true},
      {pty, other, false},
      {"COM1", "COM2", false},
      {"/dev/vorn-none-a", "/dev/vorn-none-b", false},  // absent ports compare by path
  };
  for (const auto& c : cases) EXPECT_EQ(PortDeviceKey(c.a) == PortDeviceKey(c.b), c.same) << c.a << " / " << c.b;
  std::filesystem::remove(link);
  ::close(first);
  ::close(second);
}
