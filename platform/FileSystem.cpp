/*
 * Asks stat about a path, so a symbolic link counts as what it points to.
 */
#include "FileSystem.h"

#include <sys/stat.h>

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
