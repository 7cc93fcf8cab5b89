/*
 * Picks the folder for the log: the program's own first, then the user's state folder, made on
 * demand. LogFolder supplies the real directories to ChooseLogFolder, which relies on the
 * per-system probe and folder maker.
 */
#include "LogFolder.h"

#include <filesystem>
#include <system_error>

#include "FileSystem.h"
#include "ProgramDir.h"

namespace {

bool SameFolder(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  // A folder that does not exist sets the error code instead of throwing, and counts as different.
  return std::filesystem::equivalent(PathFromUtf8(a), PathFromUtf8(b), error);
}

}  // namespace

std::string PathInFolder(const std::string& folder, const std::string& name) {
  std::filesystem::path path = PathFromUtf8(folder) / PathFromUtf8(name);
  path.make_preferred();
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string ChooseLogFolder(const std::string& programDir, const std::string& installDir, std::string& error) {
  // The comparison comes first, so no probe file is made in the install folder.
  if (!SameFolder(programDir, installDir) && CanMakeFilesIn(programDir)) return programDir;
  const std::string own = UserStateFolder();
  if (own.empty()) {
    error =
        "No folder for the log: \"" + programDir + "\" cannot be written and the system names no folder of the user's";
    return {};
  }
  if (!MakeFolder(own, error)) return {};
  return own;
}

std::string LogFolder(std::string& error) { return ChooseLogFolder(ProgramDir(), VORN_INSTALL_BINDIR, error); }
