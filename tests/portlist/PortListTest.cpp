/*
 * Checks that PortLine joins the known facts with tabs, leaves out empty texts and zero ids, and
 * writes ids as four hex digits.
 */
#include <gtest/gtest.h>

#include "PortList.h"

TEST(PortLine, NameFirstThenWhatIsKnown) {
  const std::pair<TPortInfo, std::string> cases[] = {
      {{"ttyS0", "", "", "", 0, 0}, "ttyS0"},
      {{"ttyUSB0", "FT232R USB UART", "FTDI", "A50285BI", 0x0403, 0x6001},
       "ttyUSB0\tFT232R USB UART\tFTDI\tA50285BI\t0403:6001"},
      {{"ttyACM0", "", "Prolific", "", 0x067b, 0x2303}, "ttyACM0\tProlific\t067b:2303"},
  };
  for (const auto& [port, line] : cases) EXPECT_EQ(PortLine(port), line);
}
