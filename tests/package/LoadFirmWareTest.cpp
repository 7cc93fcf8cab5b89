#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <fstream>

#include "FileSystem.h"
#include "RcDane.h"
#include "TestPackages.h"
#include "PackageWords.h"
#include "UFlasher.h"

using namespace testpkg;

namespace {

class LoadFirmWare : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinPackage();
    LDaneList.clear();
  }

  // The loader lives only as long as this call, so its info and refusal are copied to the fixture,
  // after a refusal as well; the records stay behind in LDaneList.
  bool Load(const Bytes& pkg) {
    TFirmWare fw;
    const bool ok = fw.loadFromBytes(pkg, 0, "x.bin");
    info = fw.getInfo();
    refused = fw.refusedAs();
    return ok;
  }

  std::string WriteTemp(const Bytes& pkg) {
    // The process id keeps test programs running side by side apart, and the counter separates
    // files within one test.
    const auto path = std::filesystem::temp_directory_path() /
                      ("vorn_pkg_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".bin");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test reads or resizes it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(pkg.data()), static_cast<std::streamsize>(pkg.size()));
    files.push_back(path);
    return path.string();
  }
  // Runs even when a failed ASSERT leaves the test body early, so temporary files do not pile up.
  ~LoadFirmWare() override {
    for (const auto& f : files) std::filesystem::remove(f);
  }

  TFirmInfo info;
  TRefusedAs refused = TRefusedAs::None;
  std::vector<std::filesystem::path> files;
  int counter = 0;
};

// The two records take the extremes of the length byte, 0 and 255. Sizes are 60 for the header, 2
// + 7 and 2 + 262 for the records, 333 bytes in all. Their addresses are not contiguous, and the
// loader accepts that.
Bytes TwoRecordPackage() {
  Bytes pkg;
  AppendPiece(pkg, HeaderPlain("1.23", "1700000000", "4"), 0x1357);
  AppendPiece(pkg, RecordPlain(0, 0x000000, 0), 0xFFFF);
  AppendPiece(pkg, RecordPlain(255, 0x123456, 9, true), 0x0001);
  return pkg;
}

}  // namespace

TEST_F(LoadFirmWare, IndependentlyWrittenPackageReadsByteForByte) {
  const Bytes pkg = TwoRecordPackage();
  ASSERT_TRUE(Load(pkg));
  EXPECT_EQ(refused, TRefusedAs::None);
  EXPECT_EQ(info.Version, "1.23");
  EXPECT_EQ(info.Stamp, "1700000000");
  EXPECT_EQ(info.DevType, "4");
  ASSERT_EQ(LDaneList.size(), 2u);
  EXPECT_EQ(LDaneList[0].Key, 0xFFFF);
  // The list keeps the text still scrambled, so it equals the package bytes behind the key: the
  // first key is at 60 and 61, the text at 62 to 68; the second key is at 69 and 70, its text from
  // 71 to the end.
  EXPECT_EQ(LDaneList[0].Text, Bytes(pkg.begin() + 62, pkg.begin() + 69));  // m = 0: 7 bytes
  EXPECT_EQ(LDaneList[1].Key, 0x0001);
  EXPECT_EQ(LDaneList[1].Text.size(), 262u);
  EXPECT_EQ(LDaneList[1].Text, Bytes(pkg.begin() + 71, pkg.end()));
}

TEST_F(LoadFirmWare, HeaderTextsAreTrimmedOfControlBytes) {
  Bytes plain = HeaderPlain("", "", "4");
  const char version[10] = {0, ' ', '1', '.', '2', '3', ' ', ' ', 0, ' '};
  std::copy(version, version + 10, plain.begin());
  // HeaderPlain summed a blank version field, so the check byte must be computed again over bytes
  // 0 to 56 after the field is overwritten.
  unsigned sum = 0;
  for (int i = 0; i < 57; ++i) sum += plain[i];
  plain[57] = static_cast<std::uint8_t>(sum % 256);
  Bytes pkg;
  AppendPiece(pkg, plain, 42);
  AppendPiece(pkg, RecordPlain(1, 0, 0, true), 43);
  ASSERT_TRUE(Load(pkg));
  EXPECT_EQ(info.Version, "1.23");
}

TEST_F(LoadFirmWare, DeviceTypes) {
  const std::pair<const char*, bool> cases[] = {{"4", true},   {"04", true},  {" 4", true}, {"5", false},
                                                {"x4", false}, {"  ", false}, {"40", false}};
  for (const auto& [devType, ok] : cases) {
    Bytes pkg;
    AppendPiece(pkg, HeaderPlain("1.0", "0", devType), 7);
    AppendPiece(pkg, RecordPlain(1, 0, 0, true), 8);
    TFirmWare fw;
    EXPECT_EQ(fw.loadFromBytes(pkg, 0, "x.bin"), ok) << '"' << devType << '"';
    // Another device's package is no damaged file: the programs end without a word of the loader's.
    EXPECT_EQ(fw.refusedAs(), ok ? TRefusedAs::None : TRefusedAs::OtherDevice) << devType;
    EXPECT_EQ(fw.getInfo().Version, "1.0");
    if (!ok) {  // ... but the caller can say why
      EXPECT_NE(PackageRefusalRecord(fw.refusalFacts())
                    .find("device type \"" + TrimControl(devType) + "\"; this program writes device type 4"),
                std::string::npos)
          << PackageRefusalRecord(fw.refusalFacts());
    }
  }
}

// Packages whose every record is sound but which are not whole: no record
// reaches the module from any of them.
TEST_F(LoadFirmWare, IncompletePackagesAreRefusedWithTheReason) {
  Bytes header;
  AppendPiece(header, HeaderPlain("1.0", "0", "4"), 7);
  Bytes data = header, early = header;
  AppendPiece(data, RecordPlain(5, 0, 1), 11);
  AppendPiece(data, RecordPlain(5, 5, 1), 12);  // two data records, no end
  AppendPiece(early, RecordPlain(5, 0, 1, true), 11);
  AppendPiece(early, RecordPlain(5, 5, 1, true), 12);
  const struct {
    const char* name;
    Bytes pkg;
    const char* reason;
  } cases[] = {
      {"header only", header, "the package holds no records"},
      {"cut at a record boundary", data, "not marked as the last record"},
      {"end mark before the end", early, "record 0 at offset 60 is marked as the last record but more records follow"},
  };
  for (const auto& c : cases) {
    LDaneList.assign(3, TLDane{});
    TFirmWare fw;
    EXPECT_FALSE(fw.loadFromBytes(c.pkg, 0, "x.bin")) << c.name;
    EXPECT_EQ(fw.refusedAs(), TRefusedAs::Damaged) << c.name;
    EXPECT_NE(PackageRefusalRecord(fw.refusalFacts()).find(c.reason), std::string::npos)
        << c.name << ": " << PackageRefusalRecord(fw.refusalFacts());
    EXPECT_EQ(LDaneList.size(), 3u) << c.name;  // untouched
  }
}

// A file no package can be is refused by its size, before it is read: a
// sparse file of 64 GiB costs neither the memory nor the time to read it.
TEST_F(LoadFirmWare, AFileLargerThanAnyPackageIsRefusedUnread) {
  const std::string path = WriteTemp(TwoRecordPackage());
  // Sparse, so that it takes no room: 8 GiB, which the machine could not
  // read in, and which a system that lays out the whole size (wine's) can
  // still make where the disk has less room than a larger one would need.
  std::filesystem::resize_file(path, std::uintmax_t{8} << 30);
  TFirmWare fw;
  EXPECT_FALSE(fw.loadFirmWare(path));
  EXPECT_EQ(fw.refusedAs(), TRefusedAs::Damaged);
  EXPECT_NE(PackageRefusalRecord(fw.refusalFacts()).find("8589934592 bytes, larger than any package can be"),
            std::string::npos)
      << PackageRefusalRecord(fw.refusalFacts());
  std::filesystem::resize_file(path, kMaxPackageBytes + 1);
  EXPECT_FALSE(fw.loadFirmWare(path));
}

TEST_F(LoadFirmWare, WrongHeaderCheckByte) {
  Bytes plain = HeaderPlain("1.0", "0", "4");
  // Flipped before scrambling, so the loader descrambles a header that differs from a sound one in
  // this single bit.
  plain[57] ^= 0x01;
  Bytes pkg;
  AppendPiece(pkg, plain, 7);
  LDaneList.push_back({});
  EXPECT_FALSE(Load(pkg));
  EXPECT_EQ(refused, TRefusedAs::Damaged);
  EXPECT_TRUE(info.Version.empty());
  EXPECT_EQ(LDaneList.size(), 1u);  // untouched
}

TEST_F(LoadFirmWare, WrongRecordCheckByte) {
  Bytes pkg;
  AppendPiece(pkg, HeaderPlain("1.0", "0", "4"), 7);
  Bytes rec = RecordPlain(10, 0x100, 1);
  // The bytes from the length to the check byte add up to 0 modulo 256. Here 10 + 1 + 55 = 66
  // gives the check byte 190, and the flip turns it into 254.
  rec.back() ^= 0x40;
  AppendPiece(pkg, rec, 99);
  EXPECT_FALSE(Load(pkg));
  EXPECT_EQ(refused, TRefusedAs::Damaged);
  EXPECT_TRUE(LDaneList.empty());
}

TEST_F(LoadFirmWare, TruncatedAtEveryByteIsRefused) {
  const Bytes pkg = TwoRecordPackage();
  // The cuts include sizes 60 and 69, where whole pieces remain and what is lacking is a last
  // record.
  for (std::size_t size = 0; size < pkg.size(); ++size) {
    EXPECT_FALSE(Load(Bytes(pkg.begin(), pkg.begin() + size))) << size;
    EXPECT_EQ(refused, TRefusedAs::Damaged) << size;
  }
  EXPECT_TRUE(Load(pkg));
  EXPECT_EQ(LDaneList.size(), 2u);
}

TEST_F(LoadFirmWare, FileAndBuiltinSources) {
  TFirmWare fw;
  const std::string path = WriteTemp(TwoRecordPackage());
  ASSERT_TRUE(fw.loadFirmWare(path));
  EXPECT_EQ(fw.getInfo().Source, 0);
  EXPECT_EQ(fw.getInfo().FileName, path);
  EXPECT_EQ(LDaneList.size(), 2u);

  // An empty name selects the built-in package. The same object is used again, so this also shows
  // that the file name of the earlier load is cleared.
  ASSERT_TRUE(fw.loadFirmWare(""));
  EXPECT_EQ(fw.getInfo().Source, 1);
  EXPECT_TRUE(fw.getInfo().FileName.empty());
  EXPECT_EQ(fw.getInfo().Version, "1.05");
  EXPECT_GT(LDaneList.size(), 1000u);
  EXPECT_EQ(fw.refusedAs(), TRefusedAs::None);
}

// A name the operator must mean is read or refused, never replaced by the
// built-in package, whatever was loaded before.
TEST_F(LoadFirmWare, ANamedFileThatIsNotThereIsRefusedNotReplaced) {
  TFirmWare fw;
  const std::string path = WriteTemp(TwoRecordPackage());
  ASSERT_TRUE(fw.loadFirmWare(path));
  EXPECT_EQ(fw.getInfo().Source, 0);
  const std::string folder = std::filesystem::temp_directory_path().string();
  for (const std::string& name : {std::string("/nonexistent/vorn.bin"), folder}) {
    ASSERT_TRUE(fw.loadFirmWare(""));  // the built-in one first: it must not stay
    EXPECT_FALSE(fw.loadFirmWare(name)) << name;
    EXPECT_EQ(fw.refusedAs(), TRefusedAs::Unreadable) << name;
    EXPECT_EQ(fw.refusalFacts().File, name);
    EXPECT_EQ(fw.refusalFacts().NotAFile, name == folder) << name;
    EXPECT_NE(PackageRefusalRecord(fw.refusalFacts()).find(name), std::string::npos)
        << PackageRefusalRecord(fw.refusalFacts());
    EXPECT_NE(fw.getInfo().Source, 1) << name;
  }
}
