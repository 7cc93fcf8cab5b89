#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A vornsim process on a pseudo-terminal, for tests and measurements without hardware. Stopped (and its summary
// written) on Stop or destruction.
class TSimProcess {
 public:
  TSimProcess() = default;
  ~TSimProcess();
  TSimProcess(const TSimProcess&) = delete;
  TSimProcess& operator=(const TSimProcess&) = delete;

  // vornsim beside this executable (a build), else where it is installed.
  static std::string FindSimulator();
  // Starts `program` (FindSimulator() when empty) with
  // `args`; answers the device path it serves, or empty with `error` set.
  std::string Start(const std::vector<std::string>& args, std::string& error, std::string program = {});
  void Stop();

 private:
  pid_t FPid = -1;
};
