// The terminal programs' lock file: taken, honoured while its holder
// lives, taken over when it has ended, removed by its holder alone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Files.h"
#include "PortLockFile.h"

namespace {

namespace fs = std::filesystem;

TEST(PortLockFile, NamedForADeviceOfDevOnly) {
  const testsupport::TTempFolder folder{"vorn_lock"};
  const std::string dir = folder.path().string();
  EXPECT_EQ(LockFileFor("/dev/ttyUSB0", dir), dir + "/LCK..ttyUSB0");
  EXPECT_EQ(LockFileFor("/dev/ttyS1", dir), dir + "/LCK..ttyS1");
  for (const char* none : {"/dev/pts/3", "/tmp/ttyUSB0", "/dev/", "ttyUSB0"})
    EXPECT_EQ(LockFileFor(none, dir), "") << none;
  EXPECT_EQ(LockFileFor("/dev/ttyUSB0", dir + "/missing"), "");
}

TEST(PortLockFile, HonouredWhileItsHolderLivesAndRemovedByIt) {
  const testsupport::TTempFolder folder{"vorn_lock"};
  const std::string lock = (folder.path() / "LCK..ttyUSB0").string();
  // Another program's, as minicom writes it, whose process lives: refused.
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::pause();
    ::_exit(0);
  }
  {
    std::ofstream(lock) << "     " << holder << "\n";
    TPortLockFile ours;
    EXPECT_FALSE(ours.take(lock));
  }
  EXPECT_TRUE(fs::exists(lock)) << "ours may never remove another's lock file";
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // Its holder ended: taken over, with this process's number in it.
  {
    TPortLockFile ours;
    EXPECT_TRUE(ours.take(lock));
    EXPECT_EQ(std::stoi(testsupport::ReadFile(lock)), ::getpid());
    TPortLockFile second;
    EXPECT_FALSE(second.take(lock)) << "one port, one holder";
  }
  EXPECT_FALSE(fs::exists(lock));
  // A file holding no number is no one's.
  std::ofstream(lock) << "garbage\n";
  TPortLockFile ours;
  EXPECT_TRUE(ours.take(lock));
}

}  // namespace
