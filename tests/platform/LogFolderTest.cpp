/*
 * Checks which folder ChooseLogFolder picks for the log and how PathInFolder joins a file name to
 * a folder. The fixture builds a scratch tree with a program folder and a home, and each table row
 * sets the folder's mode and the environment before asking. Under root the question is put in a
 * forked child that has dropped its rights, and the answer comes back over a pipe. The environment
 * must be set before that call, since the child works on a copy of it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "LogFolder.h"

namespace fs = std::filesystem;

namespace {

// As the administrator every folder can be written whatever its mode: the
// choice is made by an ordinary user (nobody) in a child process then.
std::string ChosenAsOrdinaryUser(const std::string& programDir, const std::string& installDir) {
  if (::geteuid() != 0) {
    std::string error;
    // The error text is glued to the folder, so a comparison with the bare path also demands that
    // no error was reported.
    return ChooseLogFolder(programDir, installDir, error) + error;
  }
  int out[2];
  if (::pipe(out) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    // The group goes first: once the user id is dropped, the process may no longer change its
    // group. _exit leaves without running the exit handlers or flushing the buffers inherited from
    // the test runner.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    std::string error;
    const std::string chosen = ChooseLogFolder(programDir, installDir, error) + error;
    const bool written = ::write(out[1], chosen.data(), chosen.size()) == static_cast<ssize_t>(chosen.size());
    ::_exit(written ? 0 : 3);
  }
  ::close(out[1]);
  std::string chosen;
  char buffer[256];
  // read returns 0 only when no write end is left open, so the parent closes its own copy before
  // this loop.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) chosen.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Exit code 2 means the rights could not be dropped, 3 that the answer was not written whole.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
  return chosen;
}

class LogFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("vorn_logfolder_" + std::to_string(::getpid()));
    fs::create_directories(root / "bin");
    fs::create_directories(root / "home");
    // The ordinary user of the test must reach and write its own folders.
    fs::permissions(root, fs::perms::all);
    // Set after creation, because the umask cuts the mode a new folder gets.
    fs::permissions(root / "bin", fs::perms::all);
    fs::permissions(root / "home", fs::perms::all);
    if (const char* state = std::getenv("XDG_STATE_HOME")) savedState = state;
    if (const char* home = std::getenv("HOME")) savedHome = home;
  }
  void TearDown() override {
    restore("XDG_STATE_HOME", savedState);
    restore("HOME", savedHome);
    fs::permissions(root / "bin", fs::perms::all);
    fs::remove_all(root);
  }
  static void restore(const char* name, const std::string& value) {
    if (value.empty())
      ::unsetenv(name);
    else
      ::setenv(name, value.c_str(), 1);
  }
  fs::path root;
  std::string savedState, savedHome;
};

}  // namespace

TEST_F(LogFolder, BesideTheProgramOnlyWhereThatFolderIsWritableAndNotTheInstalledOne) {
  const std::string bin = (root / "bin").string();
  ::unsetenv("XDG_STATE_HOME");
  ::setenv("HOME", (root / "home").c_str(), 1);
  const std::string own = (root / "home" / ".local" / "state" / "vornflash").string();
  struct Case {
    const char* what;
    fs::perms binMode;
    std::string installDir, state, chosen;
  };
  // The read-only rows use mode 0505: write is missing for the owner, who asks in an ordinary run,
  // and for others, which is what the child is when root runs the tests.
  const Case cases[] = {
      {"a build folder or the zip", fs::perms::all, "/usr/bin", "", bin},
      {"the installed program's folder", fs::perms::all, bin, "", own},
      {"a read-only program folder",
       fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec, "/usr/bin", "",
       own},
      {"XDG_STATE_HOME names the user's folder",
       fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec, "/usr/bin",
       (root / "home" / "state").string(), (root / "home" / "state" / "vornflash").string()},
  };
  for (const Case& c : cases) {
    // Each row must find the default state folder missing, so that its creation and mode are
    // tested anew.
    fs::remove_all(root / "home" / ".local");
    fs::permissions(root / "bin", c.binMode);
    if (c.state.empty())
      ::unsetenv("XDG_STATE_HOME");
    else
      ::setenv("XDG_STATE_HOME", c.state.c_str(), 1);
    EXPECT_EQ(ChosenAsOrdinaryUser(bin, c.installDir), c.chosen) << c.what;
    if (c.chosen != bin) {
      // made when missing, private to its user
      struct stat st {};
      ASSERT_EQ(::stat(c.chosen.c_str(), &st), 0) << c.what;
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0700u) << c.what;
    }
    EXPECT_TRUE(fs::is_empty(root / "bin")) << c.what;  // the probe leaves nothing behind
  }
}

TEST_F(LogFolder, PathsJoinWithTheSystemsSeparator) {
  EXPECT_EQ(PathInFolder("/home/ola/.local/state/vornflash", "logVorn.txt"),
            "/home/ola/.local/state/vornflash/logVorn.txt");
}
