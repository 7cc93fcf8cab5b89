#include "UTools.h"

#include <algorithm>
#include <cstring>

bool FindReply(const std::array<std::uint8_t, 2>& marker, const std::uint8_t* received, int count,
               TReplyRecord& record) {
  if (count < 6) return false;
  // A zero byte ends the part of the received bytes in which a marker counts.
  const std::uint8_t* end = received + count;
  const std::uint8_t* zero = std::find(received, end, std::uint8_t{0});
  const auto scanned = static_cast<int>(zero - received);
  int p = -1;
  for (int i = 0; i + 1 < scanned; ++i) {
    if (received[i] == marker[0] && received[i + 1] == marker[1]) {
      p = i;
      break;
    }
  }
  if (p < 0 || p + 3 >= count) return false;
  const int length = received[p + 3];
  if (length == 0 || p + length + 3 > count) return false;
  // Found once every byte but the sum byte is in; never copy past the record.
  int copied = (p + length + 4 <= count) ? length + 4 : length + 3;
  copied = std::min(copied, static_cast<int>(TReplyRecord::kSize));
  std::memcpy(record.Bytes.data(), received + p, static_cast<std::size_t>(copied));
  return true;
}
