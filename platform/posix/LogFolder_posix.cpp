/*
 * Finds out by trial whether files can be made in a folder, names the user's state folder from the
 * environment or the password database, and creates a folder part by part.
 */
#include "LogFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

bool CanMakeFilesIn(const std::string& folder) {
  std::string name = folder + "/.logVorn-XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable, null-terminated copy,
  // which unlink then uses.
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(buffer.data());
  return true;
}

std::string UserStateFolder() {
  // The base directory rules: a relative XDG_STATE_HOME is to be ignored.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/vornflash";
  std::string home;
  // A missing or relative HOME falls through to the password entry.
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') {
    home = h;
  } else if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    home = user->pw_dir;
  }
  if (home.empty()) return {};
  return home + "/.local/state/vornflash";
}

bool MakeFolder(const std::string& folder, std::string& error) {
  // Each missing part with mode 0700, as the base directory rules ask.
  for (std::size_t end = 1; end != std::string::npos;) {
    // Each turn reaches one slash further: /a/b gives /a, then the whole path, where the npos of
    // the failed search ends the loop.
    end = folder.find('/', end + 1);
    const std::string part = folder.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "Cannot create folder \"" + part + "\". " + std::strerror(errno);
      return false;
    }
  }
  // EEXIST also comes from a plain file of that name, so the result must still prove to be a
  // directory.
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "Cannot create folder \"" + folder + "\". " + std::strerror(ENOTDIR);
    return false;
  }
  return true;
}
