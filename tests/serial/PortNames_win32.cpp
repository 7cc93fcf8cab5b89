#include <gtest/gtest.h>

#include "PortNames.h"

// C=n on the command line names COMn, the number as written.
TEST(PortNameForNumber, IsComWithTheNumberAsWritten) {
  EXPECT_EQ(PortNameForNumber("1", 1), "COM1");
  EXPECT_EQ(PortNameForNumber("3", 3), "COM3");
  EXPECT_EQ(PortNameForNumber("05", 5), "COM05");
}

// Every port opens in the device namespace, the only form COM10 and above
// open in; a name already in it is kept.
TEST(PortPath, IsInTheDeviceNamespace) {
  EXPECT_EQ(PortPath("COM1"), "\\\\.\\COM1");
  EXPECT_EQ(PortPath("COM12"), "\\\\.\\COM12");
  EXPECT_EQ(PortPath("\\\\.\\COM3"), "\\\\.\\COM3");
}

// The name the port list shows, with or without the device namespace; the
// way back opens the same port.
TEST(PortName, IsComWithoutTheDeviceNamespace) {
  const struct {
    const char *given, *name;
  } cases[] = {{"\\\\.\\COM12", "COM12"}, {"COM5", "COM5"}, {"\\\\.\\com3", "com3"}, {"CNCA0", "CNCA0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(PortName(c.given), c.name) << c.given;
    EXPECT_EQ(PortPath(PortName(c.given)), PortPath(c.given)) << c.given;
  }
}

// A port's names in the device namespace and in any case reach one device.
TEST(PortDeviceKey, NamesOfOneDeviceAgree) {
  const struct {
    const char *a, *b;
    bool same;
  } cases[] = {
      {"COM1", "\\\\.\\COM1", true}, {"COM12", "com12", true}, {"\\\\.\\com3", "COM3", true},
      {"COM1", "COM2", false},       {"COM1", "COM10", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PortDeviceKey(c.a) == PortDeviceKey(c.b), c.same) << c.a << " / " << c.b;
}
