#pragma once

#include <string>

// The lock file that this system's terminal programs keep for a serial
// port while they use it (/var/lock/LCK..ttyUSB0, the holder's process
// number inside, as minicom writes it), so that neither they nor we work a
// port the other holds. A lock file left by a process that has ended is
// taken over.
class TPortLockFile {
 public:
  TPortLockFile() = default;
  TPortLockFile(const TPortLockFile&) = delete;
  TPortLockFile& operator=(const TPortLockFile&) = delete;
  // Removes the lock file, if this process made it.
  ~TPortLockFile();
  // Takes the lock file `path`; false only when a living process holds it.
  // Where none can be made (no such folder, no right to write there), the
  // port goes unlocked by it, as it does for every program here.
  bool take(const std::string& path);

 private:
  std::string FPath;
};

// The lock file for the device at `realPath` (no links left in it) in the
// system's lock folder `folder`; empty for a device that has none (one
// below a folder of /dev, as pseudo-terminals are) or where there is no
// such folder to write to.
std::string LockFileFor(const std::string& realPath, const std::string& folder = "/var/lock");
