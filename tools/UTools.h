#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A counted sequence of 8-bit bytes. Positions in the operations below count
// from 1, as the frames and package records are described.
using TBytes = std::vector<std::uint8_t>;

// The module's scrambler offset: one value for both directions and every key.
inline constexpr std::uint8_t kScramblerOffset = 0xA7;

// Scrambles `in` from position `start` (1-based; bytes before it are copied)
// with the running key `key`; returns the key after the last byte.
std::uint16_t Scramble(const TBytes& in, int start, std::uint16_t key, TBytes& out);

// Inverse of Scramble for a byte string.
void Descramble(const TBytes& in, int start, std::uint16_t key, TBytes& out);

// Buffer form: decodes positions 1..count of `buf`, position q reading buf[q];
// buf[0] is never read, so the caller can pass a reply from its address byte.
void Descramble(const std::uint8_t* buf, int count, int start, std::uint16_t key, TBytes& out);

// Hex digits only; more than seven digits read as 0.
std::int32_t HexToInt(std::string_view text);

// Pairs of characters to bytes; a trailing odd character is ignored. With
// `withSum` one more byte, the 8-bit sum of the others, is appended.
TBytes HexToBytes(std::string_view text, bool withSum);

// Upper-case hex without leading zeros, padded to an even number of digits.
std::string IntToHexEven(std::uint32_t value);

// "FF 0A " style text; at most 32768 bytes are dumped.
std::string HexDump(const std::uint8_t* bytes, std::size_t count);
std::string HexDump(const TBytes& bytes);

std::uint16_t BcdToInt(std::uint16_t value);

// Milliseconds of a monotonic clock, wrapping at 2^32.
std::uint32_t GetTicks();

// A copy of one record sent by the module: marker, address, length byte L,
// contents and the sum byte, cut to 134 bytes.
struct TReplyRecord {
  static constexpr std::size_t kSize = 134;
  std::array<std::uint8_t, kSize> Bytes{};
};

// Finds the first record that starts with `marker` among the received bytes
// standing before the first zero byte and copies it into `record`.
bool FindReply(const std::array<std::uint8_t, 2>& marker, const std::uint8_t* received, int count,
               TReplyRecord& record);
