#include <gtest/gtest.h>

#include "UTools.h"

namespace {
const std::array<std::uint8_t, 2> kApp{0xFF, 0xFF};
const std::array<std::uint8_t, 2> kBoot{0xEE, 0xEE};
const TBytes kIdent{0xFF, 0xFF, 0x00, 0x0A, 0x80, 0x04, 0x01, 0x00, 0x05, 0x19, 0x06, 0x20, 0x09, 0xDA};

bool Find(const std::array<std::uint8_t, 2>& marker, const TBytes& rx, TReplyRecord& rec) {
  return FindReply(marker, rx.data(), static_cast<int>(rx.size()), rec);
}
}  // namespace

TEST(FindReply, WholeRecordAndRecordWithoutSumByte) {
  TReplyRecord rec;
  ASSERT_TRUE(Find(kApp, kIdent, rec));
  EXPECT_TRUE(std::equal(kIdent.begin(), kIdent.end(), rec.Bytes.begin()));
  TReplyRecord partial;
  partial.Bytes[13] = 0x77;  // an earlier copy's byte stays where nothing is copied
  ASSERT_TRUE(FindReply(kApp, kIdent.data(), 13, partial));
  EXPECT_TRUE(std::equal(kIdent.begin(), kIdent.begin() + 13, partial.Bytes.begin()));
  EXPECT_EQ(partial.Bytes[13], 0x77);
  EXPECT_FALSE(FindReply(kApp, kIdent.data(), 12, partial));
}

TEST(FindReply, NotFound) {
  const TBytes cases[] = {
      {0x00, 0xFF, 0xFF, 0x00, 0x02, 0x80, 0x11},                          // zero byte before the marker
      {0xFF, 0xFF, 0x05, 0x00, 0x80, 0xFF, 0xFF, 0x05, 0x02, 0x80, 0x11},  // first has L = 0
      {0xFF, 0xFF, 0x05, 0x02, 0x80},                                      // five bytes only
      {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE},                          // no marker
      {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF},                                // length byte not in yet
  };
  for (const TBytes& rx : cases) {
    TReplyRecord rec;
    rec.Bytes.fill(0x33);
    EXPECT_FALSE(Find(kApp, rx, rec)) << HexDump(rx);
    EXPECT_EQ(rec.Bytes[0], 0x33);
  }
}

TEST(FindReply, MarkerAfterOtherBytesAndOtherMarker) {
  TBytes rx{0x11, 0x22, 0xEE, 0xEE, 0x03, 0x03, 0xA1, 0xB2, 0xC3};
  TReplyRecord rec;
  EXPECT_FALSE(Find(kApp, rx, rec));
  ASSERT_TRUE(Find(kBoot, rx, rec));
  EXPECT_EQ(rec.Bytes[0], 0xEE);
  EXPECT_EQ(rec.Bytes[3], 0x03);
  EXPECT_EQ(rec.Bytes[6], 0xC3);
}

TEST(FindReply, LongRecordIsCutToTheRecordSize) {
  // L = 200 does not fit in 134 bytes: the copy stops at the record's end.
  TBytes rx{0xEE, 0xEE, 0x01, 200};
  for (int i = 0; i < 200; ++i) rx.push_back(static_cast<std::uint8_t>(i + 1));
  TReplyRecord rec;
  ASSERT_TRUE(Find(kBoot, rx, rec));
  EXPECT_EQ(rec.Bytes[133], rx[133]);
  // an L of 255 with the record complete
  rx[3] = 255;
  rx.resize(4 + 255, 0x44);
  ASSERT_TRUE(Find(kBoot, rx, rec));
  EXPECT_EQ(rec.Bytes[133], rx[133]);
}
