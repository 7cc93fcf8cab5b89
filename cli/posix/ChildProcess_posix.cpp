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
  int Channel = -1;  // the write end of the child's standard input
  // Kept so that a second Wait, such as the destructor's, answers the same end.
  TEnd End;
};

TChildProcess::TChildProcess() : FSystem(std::make_unique<TSystem>()) {}

TChildProcess::~TChildProcess() {
  // Closing the channel first gives the child the end of its input, which a listening child takes
  // as a hang-up; only then is its end awaited. The outputs close last, so that a child still
  // writing is not cut off. No thread may be in Read by now.
  if (FSystem->Channel >= 0) ::close(FSystem->Channel);
  Wait();
  for (int fd : {FSystem->Out, FSystem->Err})
    if (fd >= 0) ::close(fd);
}

std::string TChildProcess::SelfPath() {
  char path[4096];
  // readlink writes no terminator, so the length it returns bounds the string.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string("vornflash-cli");
}

// args[0] is the program's path and must be there. After a failed pipe2 the pipes already made are
// closed.
bool TChildProcess::Start(const std::vector<std::string>& args, std::string& error) {
  // Close-on-exec throughout: no child holds another's channel open, so
  // each one sees its channel end when this program goes.
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    for (int fd : in) ::close(fd);
    return false;
  }
  if (::pipe2(err, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A dup2 copy does not inherit close-on-exec, so the child keeps these three while the original
  // pipe ends close.
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // posix_spawn wants writable char pointers, so they point into this copy, which must not change
  // until the call is done.
  std::vector<std::string> argv = args;
  std::vector<char*> cargs;
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  const int rc = ::posix_spawn(&FSystem->Pid, argv[0].c_str(), &actions, nullptr, cargs.data(), environ);
  // The child's ends are closed here as well: with a write end still open in this process, Read
  // would never see the end of a stream.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // Stored even when the spawn failed, so that the destructor closes them.
  FSystem->Channel = in[1];
  FSystem->Out = out[0];
  FSystem->Err = err[0];
  // posix_spawn returns its error number. The pid is unspecified then, and -1 keeps Wait from
  // waiting on it.
  if (rc != 0) {
    FSystem->Pid = -1;
    error = argv[0] + ": " + std::strerror(rc);
    return false;
  }
  return true;
}

// Blocks until there is data. Answers 0 at the end of the stream, but also on an error or before
// Start.
std::size_t TChildProcess::Read(TStream stream, char* buffer, std::size_t size) {
  const int fd = stream == TStream::Out ? FSystem->Out : FSystem->Err;
  if (fd < 0) return 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return 0;
  }
}

void TChildProcess::Send(const std::string& text) {
  std::lock_guard<std::mutex> guard(FSending);
  if (FSystem->Channel < 0) return;
  const std::string line = text + "\n";
  // A child that has ended reads nothing: EPIPE (SIGPIPE is ignored) is
  // no news.
  while (::write(FSystem->Channel, line.data(), line.size()) < 0 && errno == EINTR) {
  }
}

TChildProcess::TEnd TChildProcess::Wait() {
  if (FSystem->Pid > 0) {
    int status = 0;
    while (::waitpid(FSystem->Pid, &status, 0) < 0 && errno == EINTR) {
    }
    FSystem->Pid = -1;
    if (WIFEXITED(status)) {
      FSystem->End = {WEXITSTATUS(status), TEndKind::Exited, {}};
    } else {
      const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      const std::string cause =
          "signal " + std::to_string(signal) + " (" + (sigdescr_np(signal) ? sigdescr_np(signal) : "unknown") + ")";
      FSystem->End = {128 + signal, TEndKind::Killed, cause};
    }
  }
  return FSystem->End;
}

// An error reads as the channel's end, which the listener takes as a hang-up.
std::size_t ReadParentChannel(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return 0;
  }
}

bool TerminalMovesCursor() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}
