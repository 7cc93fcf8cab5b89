/*
 * Decodes the text in one pass: characters become six-bit values gathered in an accumulator, and a
 * byte is taken off the top once eight bits are held. A fault anywhere discards the bytes decoded
 * so far; empty text gives an empty vector.
 */
#include "Base64.h"

namespace {

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // Padding is looked for only at the very end, so an '=' elsewhere reaches SextetOf and fails
  // there.
  if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int held = 0;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    const int sextet = SextetOf(text[i]);
    if (sextet < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(sextet);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> held));
      // Keeps just the bits not yet written: "QQ==" gives 16 and 16, so 1040, whose top byte is 65
      // and whose low four bits are 0; "QR==" would leave 1 and be refused.
      bits &= (1u << held) - 1;
    }
  }
  // What padding leaves over must be zero bits, as an encoder writes them.
  if (bits != 0) return std::nullopt;
  return out;
}
