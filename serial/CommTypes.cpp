/*
 * Turns the enum values of the port settings into control-block numbers, by table or by cast.
 */
#include "CommTypes.h"

#include <array>

std::uint32_t BaudRateValue(TBaudRate rate) {
  static constexpr std::array<std::uint32_t, 14> kRates{110,   300,   1200,   2400,   4800,   9600,   19200,
                                                        38400, 57600, 115200, 230400, 460800, 500000, 921600};
  // at() throws std::out_of_range for a value past cbr921600.
  return kRates.at(rate);
}

std::uint8_t ParityValue(TParity parity) { return static_cast<std::uint8_t>(parity); }
std::uint8_t StopBitsValue(TStopbits stopbits) { return static_cast<std::uint8_t>(stopbits); }
// da4 is 0 and becomes 4; da8 is 4 and becomes 8.
std::uint8_t ByteSizeValue(TDatabits databits) { return static_cast<std::uint8_t>(databits + 4); }

std::uint32_t EventMaskOf(TC32EventType events) {
  static constexpr std::array<std::uint32_t, 9> kBits{EV_BREAK, EV_CTS,    EV_DSR,    EV_ERR,    EV_RING,
                                                      EV_RLSD,  EV_RXCHAR, EV_RXFLAG, EV_TXEMPTY};
  std::uint32_t mask = 0;
  // Bit i picks kBits[i], so the table must keep the order of TC32EventState: evRxChar, 6, picks
  // EV_RXCHAR.
  for (std::size_t i = 0; i < kBits.size(); ++i)
    if (events & (1u << i)) mask |= kBits[i];
  return mask;
}
