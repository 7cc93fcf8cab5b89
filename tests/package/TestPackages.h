#pragma once

// An implementation of the package format written apart from the product's
// code (its own scrambler too), so that tests catch a reader and a writer
// that agree with each other but not with the format.
#include <cstdint>
#include <string>
#include <vector>

namespace testpkg {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ScrambleRef(const Bytes& plain, std::uint16_t key) {
  Bytes out;
  unsigned k = key;
  for (std::uint8_t p : plain) {
    const auto c = static_cast<std::uint8_t>((p + 0xA7 + 256 - (k >> 8)) % 256);
    out.push_back(c);
    k = (k + c) % 65536;
    k = ((k * 2) % 65536) + (k / 32768);
    k = 65535 - k;
    k = (k % 256) * 256 + k / 256;
  }
  return out;
}

inline Bytes HeaderPlain(const std::string& version, const std::string& stamp, const std::string& devType) {
  Bytes h(58, 0x20);
  for (std::size_t i = 0; i < version.size() && i < 10; ++i) h[i] = static_cast<std::uint8_t>(version[i]);
  for (std::size_t i = 0; i < stamp.size() && i < 15; ++i) h[10 + i] = static_cast<std::uint8_t>(stamp[i]);
  for (std::size_t i = 0; i < devType.size() && i < 2; ++i) h[25 + i] = static_cast<std::uint8_t>(devType[i]);
  for (std::size_t i = 27; i < 57; ++i) h[i] = static_cast<std::uint8_t>(i * 7);
  unsigned sum = 0;
  for (std::size_t i = 0; i < 57; ++i) sum += h[i];
  h[57] = static_cast<std::uint8_t>(sum % 256);
  return h;
}

inline void AppendPiece(Bytes& pkg, const Bytes& plain, std::uint16_t key) {
  pkg.push_back(static_cast<std::uint8_t>(key % 256));
  pkg.push_back(static_cast<std::uint8_t>(key / 256));
  const Bytes s = ScrambleRef(plain, key);
  pkg.insert(pkg.end(), s.begin(), s.end());
}

// Record text of L = m + 7 bytes with a correct check byte.
inline Bytes RecordPlain(std::uint8_t m, std::uint32_t address, std::uint8_t fill, bool last = false) {
  Bytes t{static_cast<std::uint8_t>(last ? 0x45 : 0x57),
          0x00,
          m,
          static_cast<std::uint8_t>(address >> 16),
          static_cast<std::uint8_t>(address >> 8),
          static_cast<std::uint8_t>(address)};
  for (int i = 0; i < m; ++i) t.push_back(static_cast<std::uint8_t>(fill + i));
  unsigned sum = 0;
  for (std::size_t i = 2; i < t.size(); ++i) sum += t[i];
  t.push_back(static_cast<std::uint8_t>((256 - sum % 256) % 256));
  return t;
}

}  // namespace testpkg
