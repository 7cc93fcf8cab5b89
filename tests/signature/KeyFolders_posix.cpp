#include <gtest/gtest.h>

#include <filesystem>

#include "KeyFolders.h"

TEST(KeyFolders, TheSystemsFolderThenBesideTheProgram) {
  const std::vector<std::string> folders = DefaultKeyFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], "/etc/vornflash/trusted-keys");
  EXPECT_EQ(std::filesystem::path(folders[1]).filename(), "trusted-keys");
}
