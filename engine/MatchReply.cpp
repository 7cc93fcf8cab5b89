#include "MatchReply.h"

#include <algorithm>

bool MatchReply(const TBytes& expected, const std::uint8_t* received, int count) {
  const auto len = static_cast<int>(expected.size());
  if (len == 0 || count < len) return false;
  if (std::search(received, received + count, expected.begin(), expected.end()) != received + count)
    return true;
  // A poor line may clear bit 7 or bit 6 of a byte; extra bits do not matter.
  int matched = 0;
  for (int q = 1; q <= count; ++q) {
    // Past the expected reply every position compares with 0, so it agrees.
    const std::uint8_t e = q <= len ? expected[q - 1] : 0;
    const std::uint8_t r = received[q - 1];
    const auto missing = static_cast<std::uint8_t>(e & ~r);
    const bool agrees = missing == 0x00 || missing == 0x40 || missing == 0x80;
    if (agrees) {
      ++matched;
    } else if (matched > 0) {
      return false;
    }
  }
  return matched == len;
}
