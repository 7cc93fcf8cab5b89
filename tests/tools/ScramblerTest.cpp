/*
 * Checks Scramble and Descramble against fixed answers and against each other on random data.
 * Scramble returns the key as it stands after the last byte, so a long text can be worked in
 * pieces by handing that key on. Descramble needs the same start position and starting key as the
 * piece was scrambled with. The generators have fixed seeds, so a failing case comes back on the
 * next run.
 */
#include <gtest/gtest.h>

#include <random>

#include "UTools.h"

namespace {

TBytes RandomBytes(std::mt19937& rng, std::size_t n) {
  TBytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

}  // namespace

TEST(Scrambler, KnownAnswers) {
  struct Case {
    TBytes plain;
    std::uint16_t key;
    TBytes scrambled;
    std::uint16_t keyAfter;
  };
  const Case cases[] = {
      {{0x00, 0x00}, 0x0000, {0xA7, 0xF6}, 0x169A},
      // bit 15 after the addition comes back as bit 0: a rotation, not a shift
      {{0xD9}, 0x8000, {0x00}, 0xFEFF},
      // the addition wraps at 65536
      {{0x59}, 0xFFFF, {0x01}, 0xFFFF},
  };
  for (const Case& c : cases) {
    TBytes out;
    EXPECT_EQ(Scramble(c.plain, 1, c.key, out), c.keyAfter);
    EXPECT_EQ(out, c.scrambled);
    TBytes back;
    Descramble(c.scrambled, 1, c.key, back);
    EXPECT_EQ(back, c.plain);
  }
}

TEST(Scrambler, RoundTripForAnyStartAndKey) {
  std::mt19937 rng(7);
  for (int i = 0; i < 300; ++i) {
    const TBytes x = RandomBytes(rng, rng() % 40);
    // Gives starts from -2 to 42, while the data has at most 39 bytes, so starts below 1 and
    // beyond the end are both drawn.
    const int start = static_cast<int>(rng() % 45) - 2;
    const auto key = static_cast<std::uint16_t>(rng());
    TBytes s, d;
    Scramble(x, start, key, s);
    Descramble(s, start, key, d);
    ASSERT_EQ(d, x);
    // Positions count from 1, and bytes before the start stay as they were: start 4 leaves s[0] to
    // s[2] alone. The size check is needed because the start may lie past the end.
    for (int q = 1; q < start && q <= static_cast<int>(x.size()); ++q) ASSERT_EQ(s[q - 1], x[q - 1]);
  }
}

TEST(Scrambler, KeyContinuesAcrossPieces) {
  std::mt19937 rng(11);
  for (int i = 0; i < 100; ++i) {
    const TBytes a = RandomBytes(rng, rng() % 20), b = RandomBytes(rng, rng() % 20);
    TBytes ab = a;
    ab.insert(ab.end(), b.begin(), b.end());
    const auto key = static_cast<std::uint16_t>(rng());
    TBytes whole, first, second;
    const std::uint16_t endWhole = Scramble(ab, 1, key, whole);
    // The key after the first piece is the starting key of the second; joined, the pieces must
    // equal the text scrambled in one go, end key included.
    const std::uint16_t mid = Scramble(a, 1, key, first);
    const std::uint16_t endParts = Scramble(b, 1, mid, second);
    first.insert(first.end(), second.begin(), second.end());
    ASSERT_EQ(first, whole);
    ASSERT_EQ(endParts, endWhole);
    TBytes plainA, plainB;
    Descramble(TBytes(whole.begin(), whole.begin() + a.size()), 1, key, plainA);
    Descramble(TBytes(whole.begin() + a.size(), whole.end()), 1, mid, plainB);
    ASSERT_EQ(plainA, a);
    ASSERT_EQ(plainB, b);
  }
}

TEST(Scrambler, EmptyInputAndStartBeyondEnd) {
  // Filled beforehand, to show that old contents are replaced and not appended to.
  TBytes out{1, 2, 3};
  EXPECT_EQ(Scramble({}, 1, 0x1234, out), 0x1234);
  EXPECT_TRUE(out.empty());
  const TBytes x{9, 8, 7};
  // Position 4 is one past the three bytes, so the data is copied as it is and the key comes back
  // unchanged.
  EXPECT_EQ(Scramble(x, 4, 0x4321, out), 0x4321);
  EXPECT_EQ(out, x);
  Descramble(x, 4, 0x4321, out);
  EXPECT_EQ(out, x);
}

TEST(Scrambler, BufferFormSkipsByteZero) {
  const TBytes plain{0x84, 0x01, 0x02};
  TBytes scrambled;
  Scramble(plain, 1, 0xBEEF, scrambled);
  // The buffer holds four bytes but the count passed is 3: byte zero is neither counted nor
  // decoded, so its value must not matter.
  for (int first : {0x00, 0xEE, 0xFF}) {
    TBytes buf{static_cast<std::uint8_t>(first)};
    buf.insert(buf.end(), scrambled.begin(), scrambled.end());
    TBytes out;
    Descramble(buf.data(), 3, 1, 0xBEEF, out);
    EXPECT_EQ(out, plain);
    // A shorter count decodes just the beginning, because a byte does not depend on those after
    // it.
    Descramble(buf.data(), 1, 1, 0xBEEF, out);
    EXPECT_EQ(out, TBytes{0x84});
  }
  TBytes out{5};
  const std::uint8_t one = 0x42;
  Descramble(&one, 0, 1, 0, out);
  EXPECT_TRUE(out.empty());
}
