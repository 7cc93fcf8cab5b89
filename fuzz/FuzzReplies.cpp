// Reply recognition against reference versions written from the rules: the
// expected-reply match with its lost-high-bit tolerance, the search for a
// module's record, and the identification decode and judgement.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "MatchReply.h"
#include "ModuleIdent.h"
#include "UTools.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

// Looks for the exact bytes at any offset first. Failing that, it compares position by position,
// with 0 standing for what lies past the expected bytes; a received byte also agrees if setting
// bit 7 or bit 6 makes it equal. Expected 81 02 against received 01 02 gives two agreements and
// matches; against 01 02 00 the trailing zero makes three, so it does not.
bool MatchRef(const TBytes& expected, const TBytes& received) {
  const std::size_t len = expected.size();
  if (len == 0 || received.size() < len) return false;
  for (std::size_t at = 0; at + len <= received.size(); ++at)
    if (std::equal(expected.begin(), expected.end(), received.begin() + static_cast<std::ptrdiff_t>(at))) return true;
  std::size_t matched = 0;
  for (std::size_t q = 0; q < received.size(); ++q) {
    const unsigned e = q < len ? expected[q] : 0, r = received[q];
    const bool agrees = r == e || (r | 0x80u) == e || (r | 0x40u) == e;
    // Disagreements before the first agreement are passed over; one after it ends the comparison.
    if (agrees)
      ++matched;
    else if (matched > 0)
      return false;
  }
  return matched == len;
}

// The marker pair must lie wholly before the first zero byte. The byte three places after its
// start gives the length, and length + 4 bytes are copied, or one fewer if the last has not
// arrived: with the marker at 0 and length 4, seven received bytes give a copy of 7, eight or more
// give 8. The record's size caps the copy.
bool FindRef(std::uint8_t m0, std::uint8_t m1, const TBytes& rx, TBytes& copy) {
  if (rx.size() < 6) return false;
  std::size_t scanned = 0;
  while (scanned < rx.size() && rx[scanned] != 0) ++scanned;
  std::size_t p = 0;
  bool found = false;
  for (; p + 1 < scanned; ++p)
    if (rx[p] == m0 && rx[p + 1] == m1) {
      found = true;
      break;
    }
  // Makes sure the length byte itself was received before it is read.
  if (!found || p + 3 >= rx.size()) return false;
  const std::size_t length = rx[p + 3];
  if (length == 0 || p + length + 3 > rx.size()) return false;
  std::size_t n = p + length + 4 <= rx.size() ? length + 4 : length + 3;
  n = std::min<std::size_t>(n, TReplyRecord::kSize);
  copy.assign(rx.begin() + static_cast<std::ptrdiff_t>(p), rx.begin() + static_cast<std::ptrdiff_t>(p + n));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte picks 0 to 7 expected bytes, which follow it; the rest is the received data.
  // Length 0 is kept to try the empty expectation.
  const std::size_t len = data[0] % 8;
  if (size < 1 + len) return 0;
  const TBytes expected(data + 1, data + 1 + len);
  const TBytes received(data + 1 + len, data + size);
  if (received.size() > 1024) return 0;  // the receive buffer holds no more
  const int count = static_cast<int>(received.size());
  if (MatchReply(expected, received.data(), count) != MatchRef(expected, received)) Fail("MatchReply");

  for (const auto& marker : {std::array<std::uint8_t, 2>{0xFF, 0xFF}, std::array<std::uint8_t, 2>{0xEE, 0xEE}}) {
    TReplyRecord record;
    // A known filling shows any byte written where nothing should have been: the whole record when
    // no reply is found, the part behind the copy when one is.
    record.Bytes.fill(0xA5);
    TBytes copy;
    const bool found = FindReply(marker, received.data(), count, record);
    if (found != FindRef(marker[0], marker[1], received, copy)) Fail("FindReply result");
    if (!found) {
      if (std::any_of(record.Bytes.begin(), record.Bytes.end(), [](std::uint8_t b) { return b != 0xA5; }))
        Fail("FindReply changed the record without finding one");
      continue;
    }
    if (!std::equal(copy.begin(), copy.end(), record.Bytes.begin())) Fail("FindReply copy");
    if (std::any_of(record.Bytes.begin() + static_cast<std::ptrdiff_t>(copy.size()), record.Bytes.end(),
                    [](std::uint8_t b) { return b != 0xA5; }))
      Fail("FindReply copied past the record");
    const TModuleIdent ident = DecodeIdent(record);
    if (ident.TypeOk != (record.Bytes[5] == 4)) Fail("DecodeIdent device type");
    const TJudgement judgement = JudgeIdent(ident, "1.05", "1765497600");
    if (ident.TypeOk) {
      if (judgement.PackageVersion != "1.05" || judgement.ModuleVersion.empty()) Fail("a judgement without versions");
      if (judgement.ModuleDate.has_value() != judgement.PackageDate.has_value()) Fail("one date without the other");
      // The versions decide; the dates only between equal versions.
      const int r = ident.Ver[0] * 100 + ident.Ver[1] * 10 + ident.Ver[2];
      if (r != 105 && judgement.Newer != (r < 105)) Fail("newer against the versions");
      // Equal versions without dates must not count as newer. With both dates present the outcome
      // is left unchecked here.
      if (!judgement.ModuleDate && judgement.Newer != (r < 105)) Fail("newer without dates");
    }
  }
  return 0;
}
