/*
 * Scrambles bytes and turns them back with a 16-bit key that changes after each byte handled. Both
 * directions advance the key by the scrambled byte, so they stay in step when begun with the same
 * key and start. Bytes before the start are copied and leave the key alone.
 */
#include "UTools.h"

namespace {

// Adds the byte modulo 65536, rotates left by one bit, inverts, then swaps the two halves: key
// 0x1234 with byte 0x10 goes through 0x1244, 0x2488 and 0xDB77 to 0x77DB.
std::uint16_t NextKey(std::uint16_t key, std::uint8_t scrambled) {
  std::uint32_t k = (key + scrambled) & 0xFFFFu;
  k = ((k << 1) | (k >> 15)) & 0xFFFFu;
  k = ~k & 0xFFFFu;
  return static_cast<std::uint16_t>(((k & 0xFFu) << 8) | (k >> 8));
}

std::uint8_t ScrambleByte(std::uint8_t plain, std::uint16_t key) {
  return static_cast<std::uint8_t>(plain + kScramblerOffset - (key >> 8));
}

std::uint8_t DescrambleByte(std::uint8_t scrambled, std::uint16_t key) {
  return static_cast<std::uint8_t>(scrambled - kScramblerOffset + (key >> 8));
}

// `first` points at position 1.
void DescrambleFrom(const std::uint8_t* first, int count, int start, std::uint16_t key, TBytes& out) {
  out.clear();
  if (count <= 0) return;
  out.reserve(static_cast<std::size_t>(count));
  for (int q = 1; q <= count; ++q) {
    const std::uint8_t c = first[q - 1];
    if (q < start) {
      out.push_back(c);
      continue;
    }
    out.push_back(DescrambleByte(c, key));
    key = NextKey(key, c);
  }
}

}  // namespace

std::uint16_t Scramble(const TBytes& in, int start, std::uint16_t key, TBytes& out) {
  out.assign(in.begin(), in.end());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (static_cast<long long>(i) + 1 < start) continue;
    const std::uint8_t c = ScrambleByte(in[i], key);
    out[i] = c;
    key = NextKey(key, c);
  }
  return key;
}

void Descramble(const TBytes& in, int start, std::uint16_t key, TBytes& out) {
  DescrambleFrom(in.data(), static_cast<int>(in.size()), start, key, out);
}

void Descramble(const std::uint8_t* buf, int count, int start, std::uint16_t key, TBytes& out) {
  // Returns before buf + 1 is formed, so a count of zero or less does not touch the pointer.
  if (count <= 0) {
    out.clear();
    return;
  }
  DescrambleFrom(buf + 1, count, start, key, out);
}
