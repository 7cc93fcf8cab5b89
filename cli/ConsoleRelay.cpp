#include "ConsoleRelay.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "ChildProcess.h"
#include "Console.h"
#include "ParentChannel.h"
#include "RunReport.h"
#include "Words.h"

namespace {

// Reads the operator's answer on this program's console and passes it on.
// A console that gives no line is going away (its window closed): that is
// passed on as the close it is, never as an answer. Left waiting when the
// run ends first (a break), never joined: it holds the child while it waits.
void PassAnswerOn(std::shared_ptr<TChildProcess> child) {
  std::thread([child] {
    std::string line;
    if (ReadTerminalLine(line))
      child->TellAnswer(line);
    else
      child->Tell(TChildProcess::TRequest::HangUp);
  }).detach();
}

// Copies what the run writes on one stream to this program's, as it comes
// (a progress line is rewritten in place). Lines end as this program's
// stream ends them; a question's mark becomes the wait for an answer.
void Relay(std::shared_ptr<TChildProcess> child, TChildProcess::TStream stream, std::atomic<int>& open) {
  std::ostream& out = stream == TChildProcess::TStream::Out ? std::cout : std::cerr;
  bool carriageReturn = false;  // a CR at the end of the last piece, its LF perhaps to come
  char buffer[4096];
  for (std::size_t n; (n = child->Read(stream, buffer, sizeof buffer)) > 0;) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (carriageReturn && c != '\n') text.push_back('\r');
      carriageReturn = c == '\r';
      if (carriageReturn) continue;
      if (c != kAskMark) {
        text.push_back(c);
        continue;
      }
      out << text << std::flush;
      text.clear();
      PassAnswerOn(child);
    }
    out << text << std::flush;
  }
  if (carriageReturn) out << '\r' << std::flush;
  --open;
}

}  // namespace

bool RunNeedsOwnProcess(const TOptions& options) { return !options.parentChannel && ClosingConsoleEndsProgram(); }

std::vector<std::string> ArgumentsForOwnProcess(const std::vector<std::string>& args, bool out, bool in) {
  std::vector<std::string> own(args.begin() + (args.empty() ? 0 : 1), args.end());
  const std::string streams = std::string(out ? "o" : "") + (in ? "i" : "");
  own.insert(own.end(), {"--parent-console", streams.empty() ? "-" : streams});
  return own;
}

int RunInOwnProcess(const std::vector<std::string>& args, const TOptions& options) {
  WatchBreakRequests();
  std::vector<std::string> childArgs{TChildProcess::SelfPath()};
  for (std::string& a : ArgumentsForOwnProcess(args, StdoutIsTerminal(), StdinIsTerminal()))
    childArgs.push_back(std::move(a));
  auto child = std::make_shared<TChildProcess>();
  std::string error;
  if (!child->Start(childArgs, error)) {
    std::cerr << "vornflash-cli: " << Fill(Tr("Cli", "nie można uruchomić programowania: %1"), error) << "\n";
    return kExitError;
  }
  std::atomic<int> open{2};
  std::thread out(Relay, child, TChildProcess::TStream::Out, std::ref(open));
  std::thread err(Relay, child, TChildProcess::TStream::Err, std::ref(open));
  // Each request is passed on once, as what it is: a close lets a module
  // whose erase has begun be finished, Ctrl+C does not.
  bool toldBreak = false, toldHangUp = false;
  while (open > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (InterruptRequested() && !toldBreak) {
      toldBreak = true;
      child->Tell(TChildProcess::TRequest::Break);
    }
    if (HangUpRequested() && !toldHangUp) {
      toldHangUp = true;
      child->Tell(TChildProcess::TRequest::HangUp);
    }
  }
  out.join();
  err.join();
  const TChildProcess::TEnd end = child->Wait();
  if (!end.abnormal()) return end.Code;
  // A run that crashed said nothing of its end: its line and its report
  // line are written here.
  std::cerr << "vornflash-cli: " << Fill(Tr("Cli", "programowanie skończyło się nagle: %1"), end.Cause) << "\n";
  TRunReport report(options.demo ? std::string("demo") : options.port);
  report.package(nullptr, options.package);
  report.died(end);
  SaveReport(options.report, report);
  return kExitError;
}
