#include "MatchReply.h"

#include <algorithm>

namespace {

// A poor line may lose bit 7 or bit 6 of a byte, never add one: a byte with
// a bit the expected one lacks is another byte, not a damaged copy.
bool Agrees(std::uint8_t expected, std::uint8_t received) {
  if (received == expected) return true;
  const auto lost = static_cast<std::uint8_t>(expected ^ received);
  return (lost == 0x80 || lost == 0x40) && (expected & lost) != 0;
}

}  // namespace

bool MatchReply(const TBytes& expected, const std::uint8_t* received, int count, std::size_t exactTail) {
  const auto len = static_cast<int>(expected.size());
  const int firstExact = len - static_cast<int>(std::min(exactTail, expected.size()));
  if (len == 0 || count < len) return false;
  if (std::search(received, received + count, expected.begin(), expected.end()) != received + count) return true;
  int matched = 0;
  for (int q = 1; q <= count; ++q) {
    // Past the expected reply every position is compared with 0.
    const std::uint8_t e = q <= len ? expected[q - 1] : 0;
    const bool agrees = q > firstExact && q <= len ? received[q - 1] == e : Agrees(e, received[q - 1]);
    if (agrees) {
      ++matched;
    } else if (matched > 0) {
      return false;
    }
  }
  return matched == len;
}
