#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <fstream>

#include "MessageHook.h"
#include "RcDane.h"
#include "TestPackages.h"
#include "UFlasher.h"

using namespace testpkg;

namespace {

class LoadFirmWare : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinPackage();
    SetMessageHandler([this](const std::string& m) { messages.push_back(m); });
    LDaneList.clear();
  }
  void TearDown() override { SetMessageHandler(nullptr); }

  bool Load(const Bytes& pkg) {
    TFirmWare fw;
    const bool ok = fw.loadFromBytes(pkg, 0, "x.bin");
    info = fw.getInfo();
    return ok;
  }

  std::string WriteTemp(const Bytes& pkg) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("vorn_pkg_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".bin");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pkg.data()),
                                                static_cast<std::streamsize>(pkg.size()));
    files.push_back(path);
    return path.string();
  }
  ~LoadFirmWare() override {
    for (const auto& f : files) std::filesystem::remove(f);
  }

  std::vector<std::string> messages;
  TFirmInfo info;
  std::vector<std::filesystem::path> files;
  int counter = 0;
};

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
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(info.Version, "1.23");
  EXPECT_EQ(info.Stamp, "1700000000");
  EXPECT_EQ(info.DevType, "4");
  ASSERT_EQ(LDaneList.size(), 2u);
  EXPECT_EQ(LDaneList[0].Key, 0xFFFF);
  EXPECT_EQ(LDaneList[0].Text, Bytes(pkg.begin() + 62, pkg.begin() + 69));  // m = 0: 7 bytes
  EXPECT_EQ(LDaneList[1].Key, 0x0001);
  EXPECT_EQ(LDaneList[1].Text.size(), 262u);
  EXPECT_EQ(LDaneList[1].Text, Bytes(pkg.begin() + 71, pkg.end()));
}

TEST_F(LoadFirmWare, HeaderTextsAreTrimmedOfControlBytes) {
  Bytes plain = HeaderPlain("", "", "4");
  const char version[10] = {0, ' ', '1', '.', '2', '3', ' ', ' ', 0, ' '};
  std::copy(version, version + 10, plain.begin());
  unsigned sum = 0;
  for (int i = 0; i < 57; ++i) sum += plain[i];
  plain[57] = static_cast<std::uint8_t>(sum % 256);
  Bytes pkg;
  AppendPiece(pkg, plain, 42);
  ASSERT_TRUE(Load(pkg));
  EXPECT_EQ(info.Version, "1.23");
  EXPECT_TRUE(LDaneList.empty());  // exactly 60 bytes: no records
}

TEST_F(LoadFirmWare, DeviceTypes) {
  const std::pair<const char*, bool> cases[] = {
      {"4", true}, {"04", true}, {" 4", true}, {"5", false}, {"x4", false}, {"  ", false}, {"40", false}};
  for (const auto& [devType, ok] : cases) {
    messages.clear();
    Bytes pkg;
    AppendPiece(pkg, HeaderPlain("1.0", "0", devType), 7);
    EXPECT_EQ(Load(pkg), ok) << '"' << devType << '"';
    EXPECT_TRUE(messages.empty()) << devType;  // a wrong type is refused silently
    EXPECT_EQ(info.Version, "1.0");
  }
}

TEST_F(LoadFirmWare, WrongHeaderCheckByte) {
  Bytes plain = HeaderPlain("1.0", "0", "4");
  plain[57] ^= 0x01;
  Bytes pkg;
  AppendPiece(pkg, plain, 7);
  LDaneList.push_back({});
  EXPECT_FALSE(Load(pkg));
  EXPECT_EQ(messages, std::vector<std::string>{kBadPackageMessage});
  EXPECT_TRUE(info.Version.empty());
  EXPECT_EQ(LDaneList.size(), 1u);  // untouched
}

TEST_F(LoadFirmWare, WrongRecordCheckByte) {
  Bytes pkg;
  AppendPiece(pkg, HeaderPlain("1.0", "0", "4"), 7);
  Bytes rec = RecordPlain(10, 0x100, 1);
  rec.back() ^= 0x40;
  AppendPiece(pkg, rec, 99);
  EXPECT_FALSE(Load(pkg));
  EXPECT_EQ(messages, std::vector<std::string>{kBadPackageMessage});
  EXPECT_TRUE(LDaneList.empty());
}

TEST_F(LoadFirmWare, TruncatedAtEveryByteIsRefused) {
  const Bytes pkg = TwoRecordPackage();
  for (std::size_t size = 0; size < pkg.size(); ++size) {
    if (size == 60 || size == 69) continue;  // record boundaries: a complete, shorter package
    messages.clear();
    EXPECT_FALSE(Load(Bytes(pkg.begin(), pkg.begin() + size))) << size;
    EXPECT_EQ(messages.size(), 1u) << size;
  }
  EXPECT_TRUE(Load(Bytes(pkg.begin(), pkg.begin() + 69)));
  EXPECT_EQ(LDaneList.size(), 1u);
}

TEST_F(LoadFirmWare, FileAndBuiltinSources) {
  TFirmWare fw;
  const std::string path = WriteTemp(TwoRecordPackage());
  ASSERT_TRUE(fw.loadFirmWare(path));
  EXPECT_EQ(fw.getInfo().Source, 0);
  EXPECT_EQ(fw.getInfo().FileName, path);
  EXPECT_EQ(LDaneList.size(), 2u);

  for (const std::string& name : {std::string(), std::string("/nonexistent/vorn.bin"),
                                 std::filesystem::temp_directory_path().string()}) {
    ASSERT_TRUE(fw.loadFirmWare(name)) << name;
    EXPECT_EQ(fw.getInfo().Source, 1);
    EXPECT_TRUE(fw.getInfo().FileName.empty());
    EXPECT_EQ(fw.getInfo().Version, "1.05");
    EXPECT_GT(LDaneList.size(), 1000u);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(LoadFirmWare, LongFileNameIsCut) {
  TFirmInfo i;
  i.FileName = std::string(300, 'a');
  EXPECT_EQ(i.FileName.size(), 255u);
  TFirmInfo copy = i;
  EXPECT_EQ(copy.FileName.view(), std::string(255, 'a'));
}
