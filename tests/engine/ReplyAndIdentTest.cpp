#include <gtest/gtest.h>

#include <limits>

#include "MatchReply.h"
#include "ModuleIdent.h"
#include "Words.h"

namespace {
bool Match(const TBytes& expected, const TBytes& received) {
  return MatchReply(expected, received.data(), static_cast<int>(received.size()));
}
const TBytes kExpected{0xEE, 0xEE, 0x05, 0x3C};

TReplyRecord Record(std::uint8_t length, std::uint8_t devType, std::uint8_t v0, std::uint8_t v1, std::uint8_t v2,
                    std::uint8_t day, std::uint8_t month, std::uint8_t century, std::uint8_t year) {
  TReplyRecord r;
  const TBytes b{0xFF, 0xFF, 0x00, length, 0x80, devType, v0, v1, v2, day, month, century, year, 0x00};
  std::copy(b.begin(), b.end(), r.Bytes.begin());
  return r;
}

const std::string kNewerTail = " jest nowszą wersją programu dla tego urządzenia !\rCzy przeprowadzić programowanie ?";
const std::string kNotNewerTail =
    " nie jest nowszą wersją programu dla tego urządzenia !\rCzy przeprowadzić programowanie ?";
// 2009-06-19 00:00 UTC
constexpr long long kJune19 = 1245369600;
}  // namespace

TEST(MatchReply, Table) {
  const std::pair<TBytes, bool> cases[] = {
      {{0x00, 0xEE, 0xEE, 0x05, 0x3C}, true},                                      // exact run anywhere
      {{0x6E, 0xAE, 0x05, 0x3C}, true},                                            // bit 7, then bit 6 missing
      {{0x6E, 0xEE, 0x05, 0x3C}, true},        {{0x2E, 0xEE, 0x05, 0x3C}, false},  // bits 7 and 6 both missing
      {{0xEE, 0xEE, 0x05, 0x1C}, false},                                           // another bit missing
      {{0xFF, 0xFF, 0x05, 0x3D}, false},                                           // a line does not add bits
      {{0xFF, 0xFF, 0xFF, 0xFF}, false},       {{0xEE, 0xEE, 0x07, 0x3C}, false},  // the reply of another address
      {{0xEE, 0xEE, 0x05, 0x7C}, false},                                           // bit 6 added
      {{0x00, 0xEE, 0x05, 0x3C, 0x00}, true},                                      // first disagrees, the rest agree
      {{0x00, 0xEE, 0x05, 0x3C, 0x77}, false},                               // ... but a byte past the reply is no 0
      {{0xEE, 0xEE, 0x05, 0x3C, 0x77}, true},  {{0xEE, 0xEE, 0x05}, false},  // fewer than expected
      {{0xEE, 0x00, 0x05, 0x3C}, false},                                     // a hole after a match
  };
  for (const auto& [received, result] : cases) EXPECT_EQ(Match(kExpected, received), result) << HexDump(received);
  EXPECT_FALSE(Match({}, {0x01, 0x02}));
}

// A record's acknowledgement: the marker and address may have lost a high
// bit, the byte that carries the record's key may not.
TEST(MatchReply, ExactTailTakesNoDamagedCopy) {
  const TBytes ack{0xEE, 0xEE, 0x00, 0xA3};
  const std::pair<TBytes, bool> cases[] = {
      {{0xEE, 0xEE, 0x00, 0xA3}, true},       {{0x6E, 0xAE, 0x00, 0xA3}, true},
      {{0xEE, 0xEE, 0x00, 0x23}, false},      {{0xEE, 0xEE, 0x00, 0xE3}, false},
      {{0x00, 0xEE, 0x00, 0xA3, 0x00}, true}, {{0x00, 0xEE, 0x00, 0x23, 0x00}, false},
      {{0x55, 0xEE, 0xEE, 0x00, 0xA3}, true},  // an exact run anywhere
  };
  for (const auto& [received, result] : cases)
    EXPECT_EQ(MatchReply(ack, received.data(), static_cast<int>(received.size()), 1), result) << HexDump(received);
  // Without the exact tail the damaged key byte still passes elsewhere.
  const TBytes damaged{0xEE, 0xEE, 0x00, 0x23};
  EXPECT_TRUE(Match(ack, damaged));
  EXPECT_FALSE(MatchReply(ack, damaged.data(), 4, 9));  // a tail longer than the reply: all of it exact
}

// Junk must not pass for an acknowledgement: all-ones, the right reply from
// any other address, the reply under any other first scrambled byte.
TEST(MatchReply, OnlyTheExpectedReplyOrOneWithALostHighBitAgrees) {
  for (unsigned address : {0u, 5u, 15u}) {
    for (unsigned payload = 0; payload < 256; ++payload) {
      const TBytes expected{0xEE, 0xEE, static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(payload)};
      EXPECT_FALSE(Match(expected, {0xFF, 0xFF, 0xFF, 0xFF}));
      for (unsigned other = 0; other < 16; ++other) {
        if (other == address) continue;
        EXPECT_FALSE(
            Match(expected, {0xEE, 0xEE, static_cast<std::uint8_t>(other), static_cast<std::uint8_t>(payload)}));
      }
      for (unsigned other = 0; other < 256; ++other) {
        const auto diff = static_cast<std::uint8_t>(payload ^ other);
        const bool damaged = other == payload || ((diff == 0x80 || diff == 0x40) && (payload & diff) != 0);
        EXPECT_EQ(Match(expected, {0xEE, 0xEE, static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(other)}),
                  damaged);
      }
    }
  }
}

TEST(DecodeIdent, DatedUndatedAndOtherDevices) {
  const TModuleIdent dated = DecodeIdent(Record(10, 4, 1, 0, 5, 0x19, 0x06, 0x20, 0x09));
  EXPECT_TRUE(dated.TypeOk);
  EXPECT_TRUE(dated.HasDate);
  EXPECT_EQ(dated.Day, 19);
  EXPECT_EQ(dated.Month, 6);
  EXPECT_EQ(dated.Year, 2009);
  const TModuleIdent undated = DecodeIdent(Record(9, 4, 1, 0, 5, 0x19, 0x06, 0x20, 0x09));
  EXPECT_TRUE(undated.TypeOk);
  EXPECT_FALSE(undated.HasDate);
  const TModuleIdent other = DecodeIdent(Record(10, 5, 1, 0, 5, 0x19, 0x06, 0x20, 0x09));
  EXPECT_FALSE(other.TypeOk);
  EXPECT_FALSE(other.HasDate);
}

TEST(Judgement, Wording) {
  struct Case {
    TReplyRecord record;
    std::string version;
    long long stamp;
    bool newer;
  };
  const Case cases[] = {
      {Record(10, 4, 1, 0, 5, 0x19, 0x06, 0x20, 0x09), "1.05", kJune19, false},          // same day
      {Record(10, 4, 1, 0, 5, 0x19, 0x06, 0x20, 0x09), "1.05", kJune19 + 86399, false},  // late that evening
      {Record(10, 4, 1, 0, 5, 0x18, 0x06, 0x20, 0x09), "1.05", kJune19, true},           // a day older
      {Record(10, 4, 1, 1, 0, 0x18, 0x06, 0x20, 0x09), "1.9", kJune19, false},           // 110 against 19
      {Record(10, 4, 1, 0, 4, 0x19, 0x06, 0x20, 0x29), "1.05", kJune19, true},           // older version
      {Record(10, 4, 0, 0, 1, 0x19, 0x06, 0x20, 0x09), "beta", kJune19, false},          // no digits: 0
  };
  for (const Case& c : cases) {
    const TJudgement j = JudgeIdent(DecodeIdent(c.record), c.version, std::to_string(c.stamp));
    ASSERT_TRUE(j.IdentText.has_value());
    const std::string question = VersionQuestion(j);
    EXPECT_EQ(question.rfind("Aktualna wersja programu " + *j.IdentText + ".\rŁadowana wersja programu (", 0), 0u)
        << question;
    const std::string tail = c.newer ? kNewerTail : kNotNewerTail;
    EXPECT_EQ(question.substr(question.size() - tail.size()), tail) << c.version;
    EXPECT_EQ(j.Newer, c.newer) << c.version;
  }
  const TJudgement exact = JudgeIdent(DecodeIdent(cases[0].record), "1.05", std::to_string(kJune19 + 3600));
  EXPECT_EQ(exact.IdentText, "1.05 19.06.2009");
  // The facts the front ends word the question from.
  EXPECT_EQ(exact.ModuleVersion, "1.05");
  EXPECT_EQ(exact.ModuleDate, "19.06.2009");
  EXPECT_EQ(exact.PackageVersion, "1.05");
  EXPECT_EQ(exact.PackageDate, "19.06.2009");
  EXPECT_EQ(VersionQuestion(exact),
            "Aktualna wersja programu 1.05 19.06.2009.\rŁadowana wersja programu (1.05 19.06.2009)" + kNotNewerTail);
}

TEST(Judgement, UndatedInvalidDatesAndStampsUseTheVersionsAlone) {
  const std::pair<TReplyRecord, std::string> cases[] = {
      {Record(9, 4, 1, 0, 4, 0x19, 0x06, 0x20, 0x09), std::to_string(kJune19)},   // no date in the reply
      {Record(10, 4, 1, 0, 4, 0x00, 0x06, 0x20, 0x09), std::to_string(kJune19)},  // day 0
      {Record(10, 4, 1, 0, 4, 0x19, 0x13, 0x20, 0x09), std::to_string(kJune19)},  // month 13
      {Record(10, 4, 1, 0, 4, 0x30, 0x02, 0x20, 0x09), std::to_string(kJune19)},  // 30 February
      {Record(10, 4, 1, 0, 4, 0x19, 0x06, 0x20, 0x09), "1.2.2009"},               // a stamp that is no number
  };
  for (const auto& [record, stamp] : cases) {
    const TJudgement j = JudgeIdent(DecodeIdent(record), "1.05", stamp);
    EXPECT_FALSE(j.IdentText.has_value());
    EXPECT_FALSE(j.ModuleDate.has_value());
    EXPECT_FALSE(j.PackageDate.has_value());
    EXPECT_EQ(VersionQuestion(j), "Ładowana wersja programu (1.05)" + kNewerTail);
    EXPECT_TRUE(j.Newer);
  }
  const TJudgement same = JudgeIdent(DecodeIdent(Record(9, 4, 1, 0, 5, 0, 0, 0, 0)), "1.05", "0");
  EXPECT_EQ(VersionQuestion(same), "Ładowana wersja programu (1.05)" + kNotNewerTail);
  EXPECT_FALSE(same.Newer);
}

TEST(Judgement, Helpers) {
  EXPECT_EQ(PackageVersionNumber("1.05"), 105);
  EXPECT_EQ(PackageVersionNumber("2.3b"), 23);
  EXPECT_EQ(PackageVersionNumber("abc"), 0);
  // No package holds so many digits, but they must not overflow.
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(PackageVersionNumber("9223372036854775807"), kMax);
  EXPECT_EQ(PackageVersionNumber("9223372036854775808"), kMax);
  EXPECT_EQ(PackageVersionNumber(std::string(40, '9')), kMax);
  EXPECT_EQ(PackageVersionNumber(std::string(30, '0') + "1.05"), 105);
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(DaysFromCivil(2009, 6, 19), kJune19 / 86400);
  EXPECT_EQ(DaysFromCivil(2024, 2, 29), 19782);
  EXPECT_FALSE(DaysFromCivil(2023, 2, 29).has_value());
  EXPECT_EQ(ShortDate(0), "01.01.1970");
  EXPECT_EQ(ShortDate(19782), "29.02.2024");
}
