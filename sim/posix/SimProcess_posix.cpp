/*
 * Runs the simulator as a child whose standard output is a pipe, takes its first line as the
 * device path, and keeps only the process id for Stop to end and reap it.
 */
#include "SimProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProgramDir.h"

extern char** environ;

TSimProcess::~TSimProcess() { Stop(); }

std::string TSimProcess::FindSimulator() {
  // Beside the program in a build; where the package installs it otherwise.
  const std::string beside = ProgramDir() + "/vornsim";
  if (::access(beside.c_str(), X_OK) == 0) return beside;
  return std::string(VORN_SIM_INSTALL_DIR) + "/vornsim";
}

std::string TSimProcess::Start(const std::vector<std::string>& args, std::string& error, std::string program) {
  Stop();
  if (program.empty()) program = FindSimulator();
  int out[2];
  // Close-on-exec keeps both pipe ends out of the child; the dup2 copy on its standard output
  // survives.
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<std::string> argv{program, "--exit-with-parent"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  // These pointers reach into argv's strings, so argv must not change from here until the spawn.
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  const int rc = ::posix_spawn(&FPid, program.c_str(), &actions, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // posix_spawn returns its error number instead of setting errno.
  if (rc != 0) {
    FPid = -1;
    ::close(out[0]);
    error = program + ": " + std::strerror(rc);
    return {};
  }
  std::string line;
  char c = 0;
  // The 5000 ms limit applies to each byte, not the whole line.
  pollfd p{out[0], POLLIN, 0};
  while (::poll(&p, 1, 5000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
  ::close(out[0]);
  if (line.empty()) {
    error = program + " did not name its device";
    Stop();
  }
  return line;
}

void TSimProcess::Stop() {
  // kill would take 0 or -1 as a group of processes, not one child.
  if (FPid <= 0) return;
  ::kill(FPid, SIGTERM);
  int status = 0;
  // A signal can interrupt the wait; retrying ensures the child has exited, its summary written,
  // before Stop returns.
  while (::waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
  }
  FPid = -1;
}
