#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "KeyFolders.h"

TEST(KeyFolders, TheSystemsFolderThenBesideTheProgram) {
  const std::vector<std::string> folders = DefaultKeyFolders();
  ASSERT_EQ(folders.size(), 2u);
  // The machine's ProgramData, which the environment names too unless a user moved it.
  const char* programData = std::getenv("ProgramData");
  ASSERT_NE(programData, nullptr);
  EXPECT_EQ(folders[0], std::string(programData) + "\\VornFlash\\trusted-keys");
  EXPECT_EQ(std::filesystem::path(folders[1]).filename(), "trusted-keys");
}
