/*
 * Keeps at most the first 16 received bytes in a failure and renders them as hex: of 20 bytes, 16
 * stay and MoreCame appends " ..." to the text.
 */
#include "TFailure.h"

#include <algorithm>

std::string CameInsteadText(const TFailure& failure) {
  std::string text = HexDump(failure.CameInstead.data(), failure.CameInstead.size());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return failure.MoreCame ? text + " ..." : text;
}

void KeepCameInstead(const TBytes& received, TFailure& failure) {
  const std::size_t shown = std::min(received.size(), kCameInsteadShown);
  failure.CameInstead.assign(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(shown));
  failure.MoreCame = shown < received.size();
}
