/*
 * Tests BuildPackage and the built-in package by reading the bytes back with a descrambler written
 * out here, independent of the product's Descramble. ReferenceImage walks the records and joins
 * their data into one image, which is compared with the image that went in. The loader then reads
 * built packages too, leaving its records in LDaneList for checks on marks, lengths and keys.
 */
#include <gtest/gtest.h>

#include <set>

#include "PackageBuilder.h"
#include "RcDane.h"
#include "TestPackages.h"
#include "UFlasher.h"

namespace {

// Reads a package with the reference scrambler alone and gives back the image.
bool ReferenceImage(const TBytes& pkg, std::uint32_t& first, TBytes& image, std::string& version) {
  auto descramble = [](const TBytes& s, std::uint16_t key) {
    TBytes out;
    unsigned k = key;
    for (std::uint8_t c : s) {
      // Adding 256 keeps the difference positive. With key 1, 0xEC gives (236 + 256 - 167) % 256 =
      // 0x45, and the key becomes 0x25FE: add the scrambled byte, rotate left by one, complement,
      // swap the bytes.
      out.push_back(static_cast<std::uint8_t>((c + 256 - 0xA7 + (k >> 8)) % 256));
      k = (k + c) % 65536;
      k = ((k * 2) % 65536) + (k / 32768);
      k = 65535 - k;
      k = (k % 256) * 256 + k / 256;
    }
    return out;
  };
  if (pkg.size() < 60) return false;
  const TBytes header =
      descramble(TBytes(pkg.begin() + 2, pkg.begin() + 60), static_cast<std::uint16_t>(pkg[0] | (pkg[1] << 8)));
  version.assign(header.begin(), header.begin() + 10);
  std::size_t r = 60;
  bool haveFirst = false;
  while (r < pkg.size()) {
    const auto key = static_cast<std::uint16_t>(pkg[r] | (pkg[r + 1] << 8));
    // The key depends only on bytes already read, so the first three can be descrambled alone to
    // learn the length; the whole text then starts again from the same key.
    const TBytes head = descramble(TBytes(pkg.begin() + r + 2, pkg.begin() + r + 5), key);
    const std::size_t L = head[2] + 7u;
    const TBytes text = descramble(TBytes(pkg.begin() + r + 2, pkg.begin() + r + 2 + L), key);
    const std::uint32_t address = (text[3] << 16) | (text[4] << 8) | text[5];
    if (!haveFirst) first = address, haveFirst = true;
    if (address != first + image.size()) return false;
    image.insert(image.end(), text.begin() + 6, text.begin() + 6 + head[2]);
    r += L + 2;
  }
  return r == pkg.size();
}

}  // namespace

TEST(PackageBuilder, ReadsBackInTheReferenceReaderAndTheLoader) {
  TBytes image(1000);
  // The pattern repeats every 256 bytes, not every 100, so no two of the ten records hold the same
  // data and a swap would show.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 31 + 7);
  TBuildParameters params{"2.10", "1700000000", "4", 0x8000, 100, 5};
  const TBytes pkg = BuildPackage(params, image);

  std::uint32_t first = 0;
  TBytes back;
  std::string version;
  ASSERT_TRUE(ReferenceImage(pkg, first, back, version));
  EXPECT_EQ(first, 0x8000u);
  EXPECT_EQ(back, image);
  EXPECT_EQ(version.substr(0, 4), "2.10");

  TFirmWare fw;
  ASSERT_TRUE(fw.loadFromBytes(pkg, 0, "p"));
  ASSERT_EQ(LDaneList.size(), 10u);
  // marks: data records 0x57, the last one 0x45
  for (std::size_t i = 0; i < LDaneList.size(); ++i) {
    TBytes plain;
    Descramble(LDaneList[i].Text, 1, LDaneList[i].Key, plain);
    EXPECT_EQ(plain[0], i + 1 == LDaneList.size() ? 0x45 : 0x57);
    EXPECT_EQ(plain[1], 0x00);
    EXPECT_EQ(plain[2], 100);
  }
}

TEST(PackageBuilder, SeedMakesKeysReproducibleAndRecordsHaveOwnKeys) {
  const TBytes image(2000, 0x11);
  TBuildParameters params{"1", "0", "4", 0, 252, 99};
  EXPECT_EQ(BuildPackage(params, image), BuildPackage(params, image));
  params.Seed = 100;
  TFirmWare fw;
  ASSERT_TRUE(fw.loadFromBytes(BuildPackage(params, image), 0, ""));
  std::set<std::uint16_t> keys;
  for (const TLDane& r : LDaneList) keys.insert(r.Key);
  // Asks for more than one key, not eight different ones, since 16-bit keys may coincide.
  EXPECT_GT(keys.size(), 1u);
  // 2000 bytes make seven records of 252 and a last one of 236, whose text is 243 bytes long.
  EXPECT_EQ(LDaneList.back().Text.size(), 2000u % 252u + 7u);
}

TEST(PackageBuilder, RefusesWhatItCannotWrite) {
  const TBytes image(10);
  // In turn: data length one above the accepted 252, length zero, a version longer than its ten
  // bytes, and ten bytes from 0xFFFFFA, which run past a 24-bit address.
  EXPECT_THROW(BuildPackage({"1", "0", "4", 0, 253, 1}, image), std::invalid_argument);
  EXPECT_THROW(BuildPackage({"1", "0", "4", 0, 0, 1}, image), std::invalid_argument);
  EXPECT_THROW(BuildPackage({"12345678901", "0", "4", 0, 10, 1}, image), std::invalid_argument);
  EXPECT_THROW(BuildPackage({"1", "0", "4", 0xFFFFFA, 10, 1}, image), std::invalid_argument);
}

TEST(PackageBuilder, BuiltinPackageIsTheDefaultImage) {
  const auto builtin = RcDaneBytes();
  const TBytes pkg(builtin.begin(), builtin.end());
  EXPECT_GT(pkg.size(), 380u * 1024u);
  // Starts at 1 so that the 0 expected below must have come from the package.
  std::uint32_t first = 1;
  TBytes image;
  std::string version;
  ASSERT_TRUE(ReferenceImage(pkg, first, image, version));
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(image, DefaultImage());
}
