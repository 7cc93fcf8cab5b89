#pragma once

#include <cstdint>

// The Windows names and values of the serial events, line errors and modem
// lines, which the port component speaks on every system.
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

// Modem status bits.
inline constexpr std::uint32_t MS_CTS_ON = 0x0010;
inline constexpr std::uint32_t MS_DSR_ON = 0x0020;
inline constexpr std::uint32_t MS_RING_ON = 0x0040;
inline constexpr std::uint32_t MS_RLSD_ON = 0x0080;
