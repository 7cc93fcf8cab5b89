#include "../ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct TChildProcess::TSystem {
  pid_t Pid = -1;
  int Out = -1, Err = -1;
  int Status = -1;
};

TChildProcess::TChildProcess() : FSystem(std::make_unique<TSystem>()) {}

TChildProcess::~TChildProcess() {
  Wait();
  for (int fd : {FSystem->Out, FSystem->Err})
    if (fd >= 0) ::close(fd);
}

std::string TChildProcess::SelfPath() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string("vornflash-cli");
}

bool TChildProcess::Start(const std::vector<std::string>& args, std::string& error) {
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (::pipe2(err, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    ::close(out[0]);
    ::close(out[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<std::string> argv = args;
  std::vector<char*> cargs;
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  const int rc = ::posix_spawn(&FSystem->Pid, argv[0].c_str(), &actions, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  FSystem->Out = out[0];
  FSystem->Err = err[0];
  if (rc != 0) {
    FSystem->Pid = -1;
    error = argv[0] + ": " + std::strerror(rc);
    return false;
  }
  return true;
}

std::size_t TChildProcess::Read(TStream stream, char* buffer, std::size_t size) {
  const int fd = stream == TStream::Out ? FSystem->Out : FSystem->Err;
  if (fd < 0) return 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return 0;
  }
}

void TChildProcess::Interrupt() {
  if (FSystem->Pid > 0) ::kill(FSystem->Pid, SIGINT);
}

int TChildProcess::Wait() {
  if (FSystem->Pid > 0) {
    int status = 0;
    while (::waitpid(FSystem->Pid, &status, 0) < 0 && errno == EINTR) {
    }
    FSystem->Pid = -1;
    FSystem->Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return FSystem->Status;
}

bool TerminalMovesCursor() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}
