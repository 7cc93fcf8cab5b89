#pragma once

#include <cstdint>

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

#ifdef _WIN32
// The system defines the event mask bits and line error flags under these
// names and with these values.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
// The port's event mask bits.
inline constexpr std::uint32_t EV_RXCHAR = 0x0001;
inline constexpr std::uint32_t EV_RXFLAG = 0x0002;
inline constexpr std::uint32_t EV_TXEMPTY = 0x0004;
inline constexpr std::uint32_t EV_CTS = 0x0008;
inline constexpr std::uint32_t EV_DSR = 0x0010;
inline constexpr std::uint32_t EV_RLSD = 0x0020;
inline constexpr std::uint32_t EV_BREAK = 0x0040;
inline constexpr std::uint32_t EV_ERR = 0x0080;
inline constexpr std::uint32_t EV_RING = 0x0100;

// Line error flags passed to OnErrorSignal.
inline constexpr std::int32_t CE_RXOVER = 0x0001;
inline constexpr std::int32_t CE_OVERRUN = 0x0002;
inline constexpr std::int32_t CE_RXPARITY = 0x0004;
inline constexpr std::int32_t CE_FRAME = 0x0008;
inline constexpr std::int32_t CE_BREAK = 0x0010;
#endif

// Control-block values of the settings.
std::uint32_t BaudRateValue(TBaudRate rate);
std::uint8_t ParityValue(TParity parity);        // NOPARITY 0 .. SPACEPARITY 4
std::uint8_t StopBitsValue(TStopbits stopbits);  // ONESTOPBIT 0, ONE5STOPBITS 1, TWOSTOPBITS 2
std::uint8_t ByteSizeValue(TDatabits databits);  // 4 .. 8
std::uint32_t EventMaskOf(TC32EventType events);
