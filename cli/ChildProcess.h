#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The lines on the channel.
inline constexpr const char* kChannelBreak = "break";
inline constexpr const char* kChannelHangUp = "hangup";
inline constexpr const char* kChannelAnswer = "answer ";  // followed by what the operator typed

// This program started again for one part of the work: its standard output
// and error read through pipes, its standard input the channel on which
// this program tells it what the operator asked for (ReadParentChannel).
// Ctrl-C and a closing console or terminal reach the child through this
// program alone, on every system, so that each port's run learns exactly
// what was asked (a break, or a hang-up that lets a module being written
// finish), and a child whose parent is gone learns that too.
class TChildProcess {
 public:
  enum class TStream { Out, Err };
  enum class TRequest { Break, HangUp };
  // How the child ended: its exit code, or that it was killed by a signal
  // or crashed (the code is then meaningless) and what the system calls
  // that (the signal's name, the crash's status).
  enum class TEndKind { Exited, Killed, Crashed };
  struct TEnd {
    int Code = -1;
    TEndKind Kind = TEndKind::Exited;
    std::string Cause;
    bool abnormal() const { return Kind != TEndKind::Exited; }
  };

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
  // Passes the operator's request on to the child.
  void Tell(TRequest request) { Send(request == TRequest::Break ? kChannelBreak : kChannelHangUp); }
  // Passes the operator's answer to the child's question on (ConsoleRelay.h).
  void TellAnswer(const std::string& answer) { Send(std::string(kChannelAnswer) + answer); }
  // Waits for the child's end.
  TEnd Wait();

 private:
  // One line on the channel, from any thread.
  void Send(const std::string& line);

  struct TSystem;
  std::unique_ptr<TSystem> FSystem;
  std::mutex FSending;
};

// What a child reads from the channel: blocks until the parent writes; 0
// once the parent closed it or is gone.
std::size_t ReadParentChannel(char* buffer, std::size_t size);

// Whether standard output, a terminal, takes the escape sequences that move
// the cursor up and clear a line (a Windows console is asked to).
bool TerminalMovesCursor();
