/*
 * Converts hexadecimal text to numbers and bytes and back, and adds a BCD conversion and a
 * millisecond tick. HexDigit marks a foreign character with -1 and HexToInt skips it; HexToBytes
 * passes each pair of characters through HexToInt, so bad text shortens a value but raises no
 * error.
 */
#include "UTools.h"

#include <chrono>

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::int32_t HexToInt(std::string_view text) {
  std::uint32_t value = 0;
  int digits = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0) continue;
    // An eighth digit, leading zeros counted, gives 0; seven reach at most 0x0FFFFFFF, so the
    // result is never negative.
    if (++digits > 7) return 0;
    value = (value << 4) | static_cast<std::uint32_t>(d);
  }
  return static_cast<std::int32_t>(value);
}

// "5AC3" with the sum gives 5A C3 1D, as 0x5A + 0xC3 = 0x11D. An odd last character is dropped.
TBytes HexToBytes(std::string_view text, bool withSum) {
  TBytes out;
  out.reserve(text.size() / 2 + 1);
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const auto b = static_cast<std::uint8_t>(HexToInt(text.substr(i, 2)));
    out.push_back(b);
    sum += b;
  }
  if (withSum) out.push_back(static_cast<std::uint8_t>(sum & 0xFFu));
  return out;
}

std::string IntToHexEven(std::uint32_t value) {
  std::string reversed;
  do {
    reversed.push_back(kDigits[value & 0xFu]);
    value >>= 4;
  } while (value != 0);
  // 0x105 gives "0105" and 0 gives "00".
  if (reversed.size() % 2 != 0) reversed.push_back('0');
  return {reversed.rbegin(), reversed.rend()};
}

std::string HexDump(const std::uint8_t* bytes, std::size_t count) {
  if (count > 32768) count = 32768;
  std::string out;
  out.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0xFu]);
    out.push_back(' ');
  }
  return out;
}

std::string HexDump(const TBytes& bytes) { return HexDump(bytes.data(), bytes.size()); }

// 0x25 gives 2 * 10 + 5 = 25.
std::uint16_t BcdToInt(std::uint16_t value) { return static_cast<std::uint16_t>((value >> 4) * 10 + (value & 0xFu)); }

// Wraps after 2^32 ms, about 49.7 days.
std::uint32_t GetTicks() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms.count()));
}
