#pragma once

#include <array>
#include <cstdint>

// Values the module's boot loader and application use; the program, the
// simulator and the tests take them from here.
namespace module {

// Guard code G1 G2 of the reset frame (plain payload G1 G2 04).
inline constexpr std::uint8_t kGuard1 = 0x5A;
inline constexpr std::uint8_t kGuard2 = 0xC3;

// Boot loader opcodes: the first plain payload byte of a frame.
inline constexpr std::uint8_t kOpVersion = 0x00;
inline constexpr std::uint8_t kOpErase = 0x01;
inline constexpr std::uint8_t kOpReset = 0x04;
inline constexpr std::uint8_t kOpInvite = 0x12;
inline constexpr std::uint8_t kOpRestart = 0x10;

// Plain reply payloads.
inline constexpr std::uint8_t kReplyErased = 0x02;
inline constexpr std::uint8_t kReplyRecordOk = 0x12;
inline constexpr std::uint8_t kReplyLastRecordOk = 0x01;
inline constexpr std::array<std::uint8_t, 6> kLoaderVersion{0x84, 0x01, 0x02, 0x64, 0x50, 0x4C};

// Application command bytes (FF FF aa 02 cmd S).
inline constexpr std::uint8_t kAppIdentify = 0x80;
inline constexpr std::uint8_t kAppEnterLoader = 0x04;

inline constexpr int kDeviceType = 4;

}  // namespace module
