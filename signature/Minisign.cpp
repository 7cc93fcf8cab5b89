/*
 * Turns the text of a minisign key or signature file into its fields, or says what is wrong with
 * it. LinesOf cuts the text, Head checks the opening two lines and Decode turns a base64 line into
 * bytes of a fixed length; both parsers stop at the first fault and return it. The lines are views
 * into the caller's text, which must stay alive until the parser returns.
 */
#include "Minisign.h"

#include <algorithm>
#include <vector>

#include "Base64.h"

namespace {

// The closing space belongs to each prefix, so a line that ends at the colon is refused.
constexpr std::string_view kUntrusted = "untrusted comment: ", kTrusted = "trusted comment: ";

TMinisignFault Fault(TSignatureFault fault, std::string detail = {}) { return {fault, std::move(detail)}; }
TMinisignFault Fault(TSignatureFault fault, TLayoutFault layout, std::size_t found = 0, std::size_t expected = 0) {
  return {fault, {}, layout, found, expected};
}

// The file's lines: each ends in LF (CR LF counts as LF); a last line
// without its LF counts too. A file empty, larger than any of the tool's
// or holding a NUL is refused.
TMinisignFault LinesOf(std::string_view text, std::vector<std::string_view>& lines) {
  if (text.empty()) return Fault(TSignatureFault::Empty);
  if (text.size() > kMaxMinisignFileBytes) return Fault(TSignatureFault::TooLarge, std::to_string(text.size()));
  if (text.find('\0') != std::string_view::npos) return Fault(TSignatureFault::Layout, TLayoutFault::NulByte);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // A closing LF leaves nothing behind it, so "a\nb\n" gives two lines, but a blank line at the
    // end, as in "a\nb\n\n", counts as a third and fails the count in Head.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return {};
}

// A base64 line that must decode to `size` bytes.
TMinisignFault Decode(std::string_view line, std::size_t size, std::vector<std::uint8_t>& into) {
  auto bytes = DecodeBase64(line);
  if (!bytes) return Fault(TSignatureFault::BadBase64, std::string(line));
  if (bytes->size() != size) return Fault(TSignatureFault::WrongLength, TLayoutFault::ByteCount, bytes->size(), size);
  into = std::move(*bytes);
  return {};
}

// The two lines every file of the tool begins with; the decoded second.
TMinisignFault Head(const std::vector<std::string_view>& lines, std::size_t count, std::size_t size,
                    std::vector<std::uint8_t>& bytes) {
  // The count comes first because the lines are then indexed without a further test.
  if (lines.size() != count) return Fault(TSignatureFault::Layout, TLayoutFault::LineCount, lines.size(), count);
  if (lines[0].substr(0, kUntrusted.size()) != kUntrusted)
    return Fault(TSignatureFault::Layout, TLayoutFault::NoUntrustedComment);
  return Decode(lines[1], size, bytes);
}

}  // namespace

TMinisignFault ParsePublicKey(std::string_view text, TPublicKey& key) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines;
  if (TMinisignFault f = LinesOf(text, lines); f.Fault != TSignatureFault::None) return f;
  std::vector<std::uint8_t> bytes;
  constexpr std::size_t kKeyBytes = 2 + 8 + 32;
  // A lone line that starts with the comment prefix is not taken for a bare key: it goes to Head,
  // which reports 1 line where 2 belong, not bad base64.
  const TMinisignFault f = lines.size() == 1 && lines[0].substr(0, kUntrusted.size()) != kUntrusted
                               ? Decode(lines[0], kKeyBytes, bytes)
                               : Head(lines, 2, kKeyBytes, bytes);
  if (f.Fault != TSignatureFault::None) return f;
  if (bytes[0] != 'E' || bytes[1] != 'd')
    return Fault(TSignatureFault::UnknownAlgorithm, std::string(bytes.begin(), bytes.begin() + 2));
  // Bytes 0 and 1 are the algorithm, 2 to 9 the id and 10 to 41 the key; Decode has already made
  // sure of all 42.
  std::copy_n(bytes.begin() + 2, 8, key.KeyId.begin());
  std::copy_n(bytes.begin() + 10, 32, key.Key.begin());
  return {};
}

TMinisignFault ParseSignature(std::string_view text, TMinisignature& signature) {
  std::vector<std::string_view> lines;
  if (TMinisignFault f = LinesOf(text, lines); f.Fault != TSignatureFault::None) return f;
  std::vector<std::uint8_t> bytes;
  if (TMinisignFault f = Head(lines, 4, 2 + 8 + 64, bytes); f.Fault != TSignatureFault::None) return f;
  if (bytes[0] != 'E' || (bytes[1] != 'd' && bytes[1] != 'D'))
    return Fault(TSignatureFault::UnknownAlgorithm, std::string(bytes.begin(), bytes.begin() + 2));
  // Fields are filled from here on while later lines are still unchecked, so after a fault
  // signature may be half written and must not be used.
  signature.Prehashed = bytes[1] == 'D';
  std::copy_n(bytes.begin() + 2, 8, signature.KeyId.begin());
  std::copy_n(bytes.begin() + 10, 64, signature.Signature.begin());
  const std::string_view trusted = lines[2];
  if (trusted.substr(0, kTrusted.size()) != kTrusted)
    return Fault(TSignatureFault::Layout, TLayoutFault::NoTrustedComment);
  // Kept byte for byte, without trimming, because VerifyWith appends it to the bytes the global
  // signature must match.
  signature.TrustedComment = std::string(trusted.substr(kTrusted.size()));
  std::vector<std::uint8_t> global;
  if (TMinisignFault f = Decode(lines[3], 64, global); f.Fault != TSignatureFault::None) return f;
  std::copy_n(global.begin(), 64, signature.GlobalSignature.begin());
  return {};
}

std::string KeyIdText(const TKeyId& id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  // The last byte is written first: bytes 01 02 00 00 00 00 00 00 give 0000000000000201.
  for (auto byte = id.rbegin(); byte != id.rend(); ++byte) {
    text += kHex[*byte >> 4];
    text += kHex[*byte & 0x0F];
  }
  return text;
}
