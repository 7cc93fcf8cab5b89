#include <gtest/gtest.h>

#include "PortNames.h"

// C=n on the command line: the first serial port is ttyS0.
TEST(PortNameForNumber, CountsTtySFromZero) {
  EXPECT_EQ(PortNameForNumber("1", 1), "ttyS0");
  EXPECT_EQ(PortNameForNumber("3", 3), "ttyS2");
  EXPECT_EQ(PortNameForNumber("05", 5), "ttyS4");
}
