// Lines that several programs append to one file at once stay whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "FileSystem.h"
#include "Files.h"

TEST(AppendWhole, LongLinesOfManyProcessesNeverInterleave) {
  const auto path = std::filesystem::temp_directory_path() / ("vorn_append_" + std::to_string(::getpid()) + ".jsonl");
  // A file left by an earlier process with the same id would add to the sizes and counts below.
  std::filesystem::remove(path);
  constexpr int kProcesses = 16, kLines = 20;
  constexpr std::size_t kLineBytes = 6 * 1024;  // more than a stream's buffer
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Each process repeats a letter of its own, A to P, so a foreign byte inside a line reveals
      // mixing.
      const std::string line = std::string(kLineBytes - 1, static_cast<char>('A' + p)) + "\n";
      std::string error;
      bool ok = true;
      // The call stands before ok, so a failed append does not stop the remaining ones from being
      // tried.
      for (int i = 0; i < kLines; ++i) ok = AppendWhole(path.string(), line, error) && ok;
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  // Waiting begins after all children are started; waiting inside the loop above would run them
  // one after another, and nothing could interleave.
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string text = testsupport::ReadFile(path);
  // 16 * 20 * 6144 = 1966080 bytes; a lost or overwritten line makes the file shorter.
  EXPECT_EQ(text.size(), kProcesses * kLines * kLineBytes);
  std::map<char, int> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(at, end - at);
    ASSERT_EQ(line.size(), kLineBytes - 1) << "a line torn at byte " << at;
    ASSERT_EQ(line.find_first_not_of(line[0]), std::string::npos) << "two lines mixed at byte " << at;
    ++lines[line[0]];
    at = end + 1;
  }
  for (int p = 0; p < kProcesses; ++p) EXPECT_EQ(lines[static_cast<char>('A' + p)], kLines);
  std::string error;
  // The path is a regular file here, so nothing can be created beneath it, and the append has to
  // fail with an error that names the path.
  EXPECT_FALSE(AppendWhole((path / "no-such-folder" / "x").string(), "x\n", error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  std::filesystem::remove(path);
}
