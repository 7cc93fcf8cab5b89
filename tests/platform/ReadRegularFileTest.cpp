// A file read whole is what was opened, and a name that leads to no
// regular file never holds the reader.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "FileSystem.h"
#include "Files.h"

namespace {

namespace fs = std::filesystem;

TEST(ReadRegularFile, ReadsAFileAndRefusesWhatIsNone) {
  const testsupport::TTempFolder folder{"vorn_read"};
  const fs::path dir = folder.path();
  std::ofstream(dir / "file", std::ios::binary) << "twelve bytes";
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  // The link points to itself, so resolving anything below it fails with a system error other than
  // a missing name.
  fs::create_directory_symlink(dir / "loop", dir / "loop");
  // The limit itself is still allowed: the 12 bytes pass with a limit of 12 and are TooLarge with
  // 11.
  const struct {
    fs::path path;
    std::uint64_t limit;
    TFileFault fault;
    std::string bytes;
  } cases[] = {
      {dir / "file", 12, TFileFault::None, "twelve bytes"},
      {dir / "file", 11, TFileFault::TooLarge, ""},
      {dir / "missing", 100, TFileFault::Missing, ""},
      {dir / "fifo", 100, TFileFault::NotAFile, ""},  // with no writer: opening it must not wait for one
      {dir / "folder", 100, TFileFault::NotAFile, ""},
      {"/dev/null", 100, TFileFault::NotAFile, ""},
      {dir / "loop" / "x", 100, TFileFault::Unreadable, ""},
  };
  for (const auto& c : cases) {
    // Filled beforehand, so that a refused read which left old content in the buffer would fail
    // the comparison with the empty string.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    // A reader that hangs fails the case instead of the whole suite.
    auto read = std::async(std::launch::async, [&] { return ReadRegularFile(c.path.string(), c.limit, bytes); });
    ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.path;
    const TFileRead result = read.get();
    EXPECT_EQ(result.Fault, c.fault) << c.path;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.path;
    // Only this fault is required to carry the system's own message.
    if (c.fault == TFileFault::Unreadable) {
      EXPECT_FALSE(result.SystemWords.empty()) << c.path;
    }
  }
}

TEST(ReadRegularFile, TheIdentityIsTheFilesWhateverTheName) {
  const testsupport::TTempFolder folder{"vorn_identity"};
  const fs::path dir = folder.path();
  std::ofstream(dir / "a") << "a";
  // Same content as a, so an identity derived from the bytes would wrongly match.
  std::ofstream(dir / "b") << "a";
  fs::create_symlink(dir / "a", dir / "link");
  fs::create_hard_link(dir / "a", dir / "hard");
  std::vector<std::uint8_t> bytes;
  const TFileRead read = ReadRegularFile((dir / "a").string(), 10, bytes);
  ASSERT_EQ(read.Fault, TFileFault::None);
  // A symbolic link is followed to its target, a hard link is a second name for the same file, and
  // ./a is only another spelling; all must give the identity that the read reported.
  for (const char* same : {"a", "link", "hard", "./a"})
    EXPECT_EQ(IdentityOf((dir / same).string()), read.Identity) << same;
  EXPECT_NE(IdentityOf((dir / "b").string()), read.Identity);
  // A name that leads nowhere has no identity, rather than some default value that two missing
  // files would share.
  EXPECT_FALSE(IdentityOf((dir / "missing").string()).has_value());
}

}  // namespace
