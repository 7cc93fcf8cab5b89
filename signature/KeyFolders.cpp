/*
 * Builds the default search list, leaving out an empty system folder, so it holds one or two
 * entries.
 */
#include "KeyFolders.h"

#include "ProgramDir.h"

std::vector<std::string> DefaultKeyFolders() {
  std::vector<std::string> folders;
  if (std::string system = SystemKeyFolder(); !system.empty()) folders.push_back(std::move(system));
  folders.push_back(ProgramDir() + "/trusted-keys");
  return folders;
}
