/*
 * Turns bytes into lower-case hex text, high half first, so 0x3A gives "3a" and a size of 0 gives
 * empty text.
 */
#pragma once

#include <cstddef>
#include <string>

inline std::string LowerHex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return text;
}
