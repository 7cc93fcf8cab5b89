/*
 * Pins down the text, BCD and tick helpers of UTools.h by comparing their results with fixed
 * values. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "UTools.h"

TEST(HexText, HexToInt) {
  // Text that cannot be read gives 0, so a caller cannot tell it from a real zero. Seven digits
  // still pass, eight already give 0, and a minus sign does not negate: "-10" is 16.
  const std::pair<const char*, std::int32_t> cases[] = {{"1a", 26},      {"1A", 26},   {"FFFFFFF", 268435455},
                                                        {"12345678", 0}, {"0x1F", 31}, {"", 0},
                                                        {"zz", 0},       {" F", 15},   {"-10", 16}};
  for (const auto& [text, value] : cases) EXPECT_EQ(HexToInt(text), value) << text;
}

TEST(HexText, HexToBytes) {
  EXPECT_EQ(HexToBytes("FFFF0002", false), (TBytes{0xFF, 0xFF, 0x00, 0x02}));
  // The flag appends the low byte of the sum: FF+FF+00+02 is 0x200, so 00; with a further 80 it is
  // 0x280, so 80.
  EXPECT_EQ(HexToBytes("FFFF0002", true), (TBytes{0xFF, 0xFF, 0x00, 0x02, 0x00}));
  EXPECT_EQ(HexToBytes("FFFF000280", true), (TBytes{0xFF, 0xFF, 0x00, 0x02, 0x80, 0x80}));
  EXPECT_EQ(HexToBytes("", false), TBytes{});
  EXPECT_EQ(HexToBytes("", true), TBytes{0x00});
  // An odd last digit has no partner and is dropped.
  EXPECT_EQ(HexToBytes("ABC", false), TBytes{0xAB});
  // pairs are cut before any character is looked at
  EXPECT_EQ(HexToBytes(" F--12", false), (TBytes{0x0F, 0x00, 0x12}));
  EXPECT_EQ(HexToBytes("EEEE05BEEF", false), (TBytes{0xEE, 0xEE, 0x05, 0xBE, 0xEF}));
}

TEST(HexText, IntToHexEven) {
  const std::pair<std::uint32_t, const char*> cases[] = {{0, "00"},
                                                         {5, "05"},
                                                         {0xAB, "AB"},
                                                         {0x123, "0123"},
                                                         {0x12345, "012345"},
                                                         {0xFFFFFFFF, "FFFFFFFF"},
                                                         {0x1000000, "01000000"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(IntToHexEven(value), text);
}

TEST(HexText, HexDump) {
  const TBytes two{0xFF, 0x0A};
  EXPECT_EQ(HexDump(two), "FF 0A ");
  EXPECT_EQ(HexDump(two.data(), 0), "");
  const TBytes big(40000, 0x5C);
  const std::string dump = HexDump(big);
  // The dump stops at 32768 of the 40000 bytes, and at three characters a byte that makes 98304.
  EXPECT_EQ(dump.size(), 98304u);
  EXPECT_EQ(dump.substr(0, 6), "5C 5C ");
}

TEST(HexText, BcdToInt) {
  EXPECT_EQ(BcdToInt(0x99), 99);
  EXPECT_EQ(BcdToInt(0x00), 0);
  EXPECT_EQ(BcdToInt(0x42), 42);
  // The low half is not held to 0..9: 4 * 10 + 15 is 55.
  EXPECT_EQ(BcdToInt(0x4F), 55);
  EXPECT_EQ(BcdToInt(0x20), 20);
}

// The counter moves (a constant clock would pass a mere comparison), and
// differences of two readings are taken modulo 2^32, so that its wrap-around
// does no harm.
TEST(HexText, TicksAdvance) {
  const std::uint32_t a = GetTicks();
  std::uint32_t b = a;
  // The deadline ends the loop when the counter stands still, and the comparison after it then
  // reports the failure instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (b == a && std::chrono::steady_clock::now() < deadline) b = GetTicks();
  EXPECT_NE(b, a);
  EXPECT_LT(static_cast<std::uint32_t>(b - a), 1000u);
  const std::uint32_t beforeWrap = 0xFFFFFFF0u, afterWrap = 0x00000010u;
  EXPECT_EQ(static_cast<std::uint32_t>(afterWrap - beforeWrap), 0x20u);
}
