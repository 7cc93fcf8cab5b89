/*
 * Takes the program's directory from the /proc/self/exe link, or the current directory when the
 * link cannot be read.
 */
#include "ProgramDir.h"

#include <filesystem>
#include <system_error>

std::string ProgramDir() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error).string();
  return exe.parent_path().string();
}
