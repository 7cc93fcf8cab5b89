#pragma once

#include <QObject>
#include <QProcess>
#include <functional>
#include <string>
#include <vector>

#include "BenchEvent.h"

// How a tile's run ended.
struct TRunExit {
  // Killed or crashed, or it could not be started (the code is then
  // meaningless), with the system's words for it.
  enum class TAbnormal { None, NotStarted, Crashed };

  int Code = -1;  // the command line's exit code
  TAbnormal Abnormal = TAbnormal::None;
  std::string SystemWords;
  std::string LastError;  // its last line on standard error
};

// One tile's run: the command line's bench on the tile's port, a process
// of its own (the engine's state is a process's), told what the operator
// asks on its standard input and followed through the events on its output.
// Everything here happens on the main thread, from the event loop.
class TTileRun : public QObject {
 public:
  std::function<void(const TBenchEvent&)> onEvent;
  std::function<void(const TRunExit&)> onEnd;

  explicit TTileRun(QObject* parent = nullptr);
  // Waits for a run still going, told that its parent went: it finishes a
  // module being written and ends.
  ~TTileRun() override;

  // Starts `program` with `args`; a start that fails ends at once (onEnd).
  void start(const std::string& program, const std::vector<std::string>& args);
  bool running() const;
  // Breaks off whatever the run does, a module being written included.
  void breakOff();
  // Lets a module whose erase began be written to its end; stops the bench
  // before any other module.
  void finish();

 private:
  void tell(const char* line);
  void readOutput();
  void readErrors();
  void ended(int code, QProcess::ExitStatus status);

  QProcess FProcess;
  std::string FOut, FErr, FLastError;
  std::string FPending;  // told while the process was starting
  bool FEnded = true;
};
