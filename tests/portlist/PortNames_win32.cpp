#include <gtest/gtest.h>

#include "PortNames.h"

// C=n on the command line names COMn, the number as written.
TEST(PortNameForNumber, IsComWithTheNumberAsWritten) {
  EXPECT_EQ(PortNameForNumber("1", 1), "COM1");
  EXPECT_EQ(PortNameForNumber("3", 3), "COM3");
  EXPECT_EQ(PortNameForNumber("05", 5), "COM05");
}
