#include "TileRun.h"

namespace {

// Whole lines off the front of `pending`, each without its end.
template <class F>
void TakeLines(std::string& pending, F&& line) {
  for (std::size_t at; (at = pending.find('\n')) != std::string::npos; pending.erase(0, at + 1)) {
    std::string text = pending.substr(0, at);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    line(text);
  }
}

}  // namespace

TTileRun::TTileRun(QObject* parent) : QObject(parent) {
  connect(&FProcess, &QProcess::readyReadStandardOutput, this, &TTileRun::readOutput);
  connect(&FProcess, &QProcess::readyReadStandardError, this, &TTileRun::readErrors);
  connect(&FProcess, &QProcess::finished, this, &TTileRun::ended);
  // What the operator asked before the process had started reaches it now.
  connect(&FProcess, &QProcess::started, this, [this] {
    if (!FPending.empty()) FProcess.write(FPending.data(), static_cast<qint64>(FPending.size()));
    FPending.clear();
  });
  connect(&FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || FEnded) return;
    FEnded = true;
    if (onEnd) onEnd({-1, TRunExit::TAbnormal::NotStarted, FProcess.errorString().toStdString(), {}});
  });
}

TTileRun::~TTileRun() {
  if (FProcess.state() == QProcess::NotRunning) return;
  // As a parent that is gone: the channel's end is a hang-up.
  if (FProcess.state() == QProcess::Starting) FProcess.waitForStarted(-1);
  FProcess.closeWriteChannel();
  FProcess.waitForFinished(-1);
}

void TTileRun::start(const std::string& program, const std::vector<std::string>& args) {
  FOut.clear();
  FErr.clear();
  FLastError.clear();
  FPending.clear();
  FEnded = false;
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  FProcess.start(QString::fromStdString(program), list);
}

bool TTileRun::running() const { return !FEnded; }

void TTileRun::tell(const char* line) {
  if (FProcess.state() == QProcess::Running)
    FProcess.write(line);
  else if (FProcess.state() == QProcess::Starting)
    FPending += line;
}

// The lines of the command line's channel to its parent (cli/ChildProcess.h).
void TTileRun::breakOff() { tell("break\n"); }
void TTileRun::finish() { tell("hangup\n"); }

void TTileRun::readOutput() {
  FOut += FProcess.readAllStandardOutput().toStdString();
  TakeLines(FOut, [this](const std::string& line) {
    if (const auto event = ParseBenchEvent(line); event && onEvent) onEvent(*event);
  });
}

void TTileRun::readErrors() {
  FErr += FProcess.readAllStandardError().toStdString();
  TakeLines(FErr, [this](const std::string& line) {
    if (!line.empty()) FLastError = line;
  });
}

void TTileRun::ended(int code, QProcess::ExitStatus status) {
  readOutput();
  readErrors();
  if (!FErr.empty()) FLastError = FErr;
  FErr.clear();
  if (FEnded) return;
  FEnded = true;
  TRunExit exit{code, TRunExit::TAbnormal::None, {}, FLastError};
  if (status == QProcess::CrashExit) {
    exit.Abnormal = TRunExit::TAbnormal::Crashed;
    exit.SystemWords = FProcess.errorString().toStdString();
  }
  if (onEnd) onEnd(exit);
}
