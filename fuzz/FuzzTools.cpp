// The byte tools against plain reference versions written from their
// descriptions: the scrambler both ways, the hex texts and BCD.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "UTools.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

// `start` counts from 1, and bytes before it are copied unchanged. Each output byte feeds the key,
// which is then rotated left by one bit, complemented and has its bytes swapped. From key 0, input
// 00 gives A7; the key goes 00A7, 014E, FEB1, B1FE.
TBytes ScrambleRef(const TBytes& in, std::size_t start, unsigned key, unsigned& keyAfter) {
  TBytes out = in;
  for (std::size_t i = start - 1; i < in.size(); ++i) {
    const auto c = static_cast<std::uint8_t>((in[i] + 0xA7 + 256 - (key >> 8)) % 256);
    out[i] = c;
    key = (key + c) % 65536;
    key = ((key * 2) % 65536) + (key / 32768);
    key = 65535 - key;
    key = (key % 256) * 256 + key / 256;
  }
  keyAfter = key;
  return out;
}

// Answers -1 for anything but a hex digit; the callers use that to skip the character.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // The first two bytes are the key, low byte first, the third picks a start from 1 to 8, and the
  // rest is the text for every tool.
  const auto key = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::size_t start = 1 + data[2] % 8;
  const TBytes plain(data + 3, data + size);

  // A start one past the end is still valid: nothing is scrambled and the key must come back
  // unchanged.
  if (start <= plain.size() + 1) {
    TBytes scrambled;
    const std::uint16_t after = Scramble(plain, static_cast<int>(start), key, scrambled);
    unsigned refAfter = 0;
    if (scrambled != ScrambleRef(plain, start, key, refAfter) || after != refAfter) Fail("Scramble");
    TBytes back;
    Descramble(scrambled, static_cast<int>(start), key, back);
    if (back != plain) Fail("Descramble of Scramble");
    if (!scrambled.empty()) {
      // The buffer form reads positions 1..count from buf[1] on.
      TBytes shifted{0x00};
      shifted.insert(shifted.end(), scrambled.begin(), scrambled.end());
      Descramble(shifted.data(), static_cast<int>(scrambled.size()), static_cast<int>(start), key, back);
      if (back != plain) Fail("buffer Descramble");
    }
  }

  const std::string text(plain.begin(), plain.end());
  // HexToInt: the hex digits alone, most significant first; more than seven read as 0.
  std::string digits;
  for (char c : text)
    if (HexValue(c) >= 0) digits += c;
  long long expected = 0;
  // Seven digits reach at most 0xFFFFFFF, which fits a signed 32-bit number. "12G4" keeps the
  // digits 124 and gives 292.
  if (digits.size() <= 7)
    for (char c : digits) expected = expected * 16 + HexValue(c);
  if (HexToInt(text) != expected) Fail("HexToInt");

  // HexToBytes cuts into pairs before it looks at a character.
  TBytes pairs;
  // "A-12" gives 0A and 12, as the dash is dropped only within its own pair; an odd last character
  // is ignored.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    long long v = 0;
    for (char c : text.substr(i, 2))
      if (HexValue(c) >= 0) v = v * 16 + HexValue(c);
    pairs.push_back(static_cast<std::uint8_t>(v));
  }
  if (HexToBytes(text, false) != pairs) Fail("HexToBytes");

  // HexDump then HexToBytes gives the bytes back (the dump separates with blanks).
  const std::string dump = HexDump(plain);
  // Two digits and a blank for each byte, with the dump ending after 32768 bytes.
  if (dump.size() != 3 * std::min<std::size_t>(plain.size(), 32768)) Fail("HexDump length");
  std::string packed;
  for (char c : dump)
    if (c != ' ') packed += c;
  if (HexToBytes(packed, false) != (plain.size() <= 32768 ? plain : TBytes(plain.begin(), plain.begin() + 32768)))
    Fail("HexToBytes of HexDump");
  TBytes withSum = HexToBytes(packed, true);
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < withSum.size(); ++i) sum += withSum[i];
  // The added last byte is the sum of those before it modulo 256; empty text must still give that
  // one byte, 0.
  if (withSum.empty() || withSum.back() != static_cast<std::uint8_t>(sum)) Fail("HexToBytes sum");

  const std::uint32_t value = static_cast<std::uint32_t>(key) << 16 | data[2];
  const std::string hex = IntToHexEven(value);
  if (hex.size() % 2 != 0 || std::strtoul(hex.c_str(), nullptr, 16) != value) Fail("IntToHexEven");
  // Only the lowest four bits are the units; everything above is multiplied by ten without a
  // further split. 0x25 gives 25, but 0x0123 gives 18 * 10 + 3 = 183.
  if (BcdToInt(key) != static_cast<std::uint16_t>((key >> 4) * 10 + (key & 15))) Fail("BcdToInt");
  return 0;
}
