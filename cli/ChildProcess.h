#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// This program started again for one part of the work, its standard input
// on the null device and its standard output and error read through pipes.
class TChildProcess {
 public:
  enum class TStream { Out, Err };

  TChildProcess();
  ~TChildProcess();  // waits for the child
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // The running program's own executable.
  static std::string SelfPath();
  // Starts `args` (the first is the program); false with `error` set.
  bool Start(const std::vector<std::string>& args, std::string& error);
  // Blocks until some of the child's `stream` is there; 0 at its end.
  std::size_t Read(TStream stream, char* buffer, std::size_t size);
  // Asks the child to break off as Ctrl-C does.
  void Interrupt();
  // Waits for the child's end; answers its exit code.
  int Wait();

 private:
  struct TSystem;
  std::unique_ptr<TSystem> FSystem;
};

// Whether standard output, a terminal, takes the escape sequences that move
// the cursor up and clear a line (a Windows console is asked to).
bool TerminalMovesCursor();
