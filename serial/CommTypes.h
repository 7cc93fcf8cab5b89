#pragma once

#include <cstdint>

// EV_ event mask bits, CE_ line error flags and MS_ modem status bits, as
// the system defines them (or as Windows does, where it does not).
#include "SystemComm.h"

enum TBaudRate : std::uint8_t {
  cbr110,
  cbr300,
  cbr1200,
  cbr2400,
  cbr4800,
  cbr9600,
  cbr19200,
  cbr38400,
  cbr57600,
  cbr115200,
  cbr230400,
  cbr460800,
  cbr500000,
  cbr921600
};
enum TParity : std::uint8_t { paNone, paOdd, paEven, paMark, paSpace };
enum TStopbits : std::uint8_t { sb1_0, sb1_5, sb2_0 };
enum TDatabits : std::uint8_t { da4, da5, da6, da7, da8 };
enum TC32EventState : std::uint8_t { evBreak, evCTS, evDSR, evError, evRing, evRlsd, evRxChar, evRxFlag, evTxEmpty };

// A set of TC32EventState: bit n stands for the value n.
using TC32EventType = std::uint32_t;
constexpr TC32EventType EventSet(TC32EventState e) { return 1u << e; }
inline constexpr TC32EventType kAllEvents = 0x1FF;

// Control-block values of the settings.
std::uint32_t BaudRateValue(TBaudRate rate);
std::uint8_t ParityValue(TParity parity);        // NOPARITY 0 .. SPACEPARITY 4
std::uint8_t StopBitsValue(TStopbits stopbits);  // ONESTOPBIT 0, ONE5STOPBITS 1, TWOSTOPBITS 2
std::uint8_t ByteSizeValue(TDatabits databits);  // 4 .. 8
std::uint32_t EventMaskOf(TC32EventType events);
