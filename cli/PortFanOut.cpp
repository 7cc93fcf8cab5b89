#include "PortFanOut.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "ChildProcess.h"
#include "ParentChannel.h"
#include "Console.h"
#include "PortNames.h"
#include "RunEnd.h"
#include "RunReport.h"
#include "Words.h"

namespace {

// The port's name as a file name's part: /dev/ttyUSB0 gives ttyUSB0,
// /dev/serial/by-id/x gives serial-by-id-x.
std::string PortTag(const std::string& port) {
  std::string tag = PortName(port);
  for (char& c : tag)
    if (c == '/' || c == '\\' || c == ':') c = '-';
  return tag;
}

struct TLine {
  std::size_t Port = 0;
  bool Err = false;
  bool End = false;      // the stream closed
  bool Lasting = false;  // kept on the screen: an error, or how a module or the bench ended
  std::string Text;
};

// Lines of every child, in the order they were read.
class TLineQueue {
 public:
  void push(TLine line) {
    {
      std::lock_guard<std::mutex> guard(FLock);
      FLines.push_back(std::move(line));
    }
    FReady.notify_one();
  }
  bool pop(TLine& line, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(FLock);
    if (!FReady.wait_for(lock, timeout, [this] { return !FLines.empty(); })) return false;
    line = std::move(FLines.front());
    FLines.pop_front();
    return true;
  }

 private:
  std::mutex FLock;
  std::condition_variable FReady;
  std::deque<TLine> FLines;
};

// A line as the port's run wrote it: its errors and its results (marked
// by it) are kept on the screen.
TLine LineOf(std::size_t port, bool err, std::string text) {
  const bool result = !text.empty() && text[0] == kResultMark;
  if (result) text.erase(0, 1);
  return {port, err, false, err || result, std::move(text)};
}

void ReadLines(TChildProcess& child, TChildProcess::TStream stream, std::size_t port, TLineQueue& queue) {
  const bool err = stream == TChildProcess::TStream::Err;
  std::string pending;
  char buffer[4096];
  for (std::size_t n; (n = child.Read(stream, buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, n);
    for (std::size_t at; (at = pending.find_first_of("\r\n")) != std::string::npos; pending.erase(0, at + 1))
      if (at > 0) queue.push(LineOf(port, err, pending.substr(0, at)));
  }
  if (!pending.empty()) queue.push(LineOf(port, err, pending));
  queue.push({port, err, true, false, {}});
}

// Characters, not bytes: the captions have Polish letters.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == count) return text.substr(0, i);
  return text;
}

// What the ports say. On a terminal each port keeps one line at the bottom,
// rewritten with its latest news; errors and each module's result stay
// above it. Elsewhere every line goes out headed by its port.
class TFanOutView {
 public:
  explicit TFanOutView(std::vector<std::string> tags)
      : FTags(std::move(tags)), FStatus(FTags.size()), FTerminal(StdoutIsTerminal() && TerminalMovesCursor()) {}

  void line(const TLine& line) {
    const std::string text = FTags[line.Port] + ": " + line.Text;
    if (!FTerminal) {
      (line.Err ? std::cerr : std::cout) << text << "\n" << std::flush;
      return;
    }
    if (line.Lasting) {
      clearBlock();
      (line.Err ? std::cerr : std::cout) << text << "\n" << std::flush;
    }
    FStatus[line.Port] = FirstCharacters(text, 78);
    draw();
  }

 private:
  void clearBlock() {
    if (FDrawn == 0) return;
    std::cout << "\x1b[" << FDrawn << "A";
    for (std::size_t i = 0; i < FDrawn; ++i) std::cout << "\r\x1b[2K\n";
    std::cout << "\x1b[" << FDrawn << "A" << std::flush;
    FDrawn = 0;
  }
  void draw() {
    if (FDrawn > 0) std::cout << "\x1b[" << FDrawn << "A";
    for (std::size_t i = 0; i < FTags.size(); ++i)
      std::cout << "\r\x1b[2K" << (FStatus[i].empty() ? FTags[i] + ":" : FStatus[i]) << "\n";
    std::cout << std::flush;
    FDrawn = FTags.size();
  }

  std::vector<std::string> FTags, FStatus;
  const bool FTerminal;
  std::size_t FDrawn = 0;
};

}  // namespace

std::vector<std::string> PortTags(const std::vector<std::string>& ports) {
  std::vector<std::string> tags;
  for (const std::string& port : ports) {
    const std::string tag = PortTag(port);
    std::string unique = tag;
    for (unsigned n = 2; std::find(tags.begin(), tags.end(), unique) != tags.end(); ++n)
      unique = tag + "-" + std::to_string(n);
    tags.push_back(unique);
  }
  return tags;
}

std::string LogForPort(const std::string& log, const std::string& tag) {
  const std::size_t folder = log.find_last_of("/\\");
  const std::size_t dot = log.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot > (folder == std::string::npos ? 0 : folder + 1);
  return hasExtension ? log.substr(0, dot) + "-" + tag + log.substr(dot) : log + "-" + tag;
}

std::vector<std::string> ArgumentsForPort(const std::vector<std::string>& args, const std::string& port,
                                          const std::string& log) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const bool takesValue = OptionTakesValue(args[i]) && i + 1 < args.size();
    if (args[i] != "--port" && args[i] != "--log") {
      out.push_back(args[i]);
      if (takesValue) out.push_back(args[i + 1]);
    }
    if (takesValue) ++i;
  }
  out.insert(out.end(), {"--port", port, "--parent-channel"});
  if (!log.empty()) out.insert(out.end(), {"--log", log});
  return out;
}

int RunPortFanOut(const std::vector<std::string>& args, const TOptions& options) {
  WatchBreakRequests();
  const std::vector<std::string> tags = PortTags(options.ports);
  TFanOutView view(tags);
  TLineQueue queue;
  std::vector<std::unique_ptr<TChildProcess>> children;
  std::vector<std::thread> readers;
  std::vector<int> codes(options.ports.size(), kExitError);
  std::size_t open = 0;  // streams not yet at their end
  for (std::size_t i = 0; i < options.ports.size(); ++i) {
    std::vector<std::string> childArgs{TChildProcess::SelfPath()};
    const std::string log = options.log.empty() ? std::string() : LogForPort(options.log, tags[i]);
    for (std::string& a : ArgumentsForPort(args, options.ports[i], log)) childArgs.push_back(std::move(a));
    auto child = std::make_unique<TChildProcess>();
    std::string error;
    if (!child->Start(childArgs, error)) {
      view.line({i, true, false, true, Fill(Tr("Cli", "nie można uruchomić programowania na tym porcie: %1"), error)});
      children.push_back(nullptr);
      continue;
    }
    for (const auto stream : {TChildProcess::TStream::Out, TChildProcess::TStream::Err})
      readers.emplace_back(ReadLines, std::ref(*child), stream, i, std::ref(queue));
    open += 2;
    children.push_back(std::move(child));
  }
  // Each request is passed on once, as what it is: a hang-up lets a module
  // whose erase has begun be finished, a break does not.
  bool toldBreak = false, toldHangUp = false;
  const auto tell = [&children](TChildProcess::TRequest request) {
    for (auto& child : children)
      if (child) child->Tell(request);
  };
  while (open > 0) {
    TLine line;
    if (queue.pop(line, std::chrono::milliseconds(200))) {
      if (line.End)
        --open;
      else
        view.line(line);
    }
    if (InterruptRequested() && !toldBreak) {
      toldBreak = true;
      tell(TChildProcess::TRequest::Break);
    }
    if (HangUpRequested() && !toldHangUp) {
      toldHangUp = true;
      tell(TChildProcess::TRequest::HangUp);
    }
  }
  for (std::thread& reader : readers) reader.join();
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!children[i]) continue;
    const TChildProcess::TEnd end = children[i]->Wait();
    codes[i] = end.Code;
    if (!end.abnormal()) continue;
    // A run that was killed or crashed said nothing of its end: its line
    // and its report line are written here.
    codes[i] = kExitError;
    view.line({i, true, false, true,
               "vornflash-cli: " + Fill(Tr("Cli", "programowanie na tym porcie skończyło się nagle: %1"), end.Cause)});
    TRunReport report(options.ports[i]);
    report.package(nullptr, options.package);
    report.died(end);
    SaveReport(options.report, report);
  }
  int shared = kExitProgrammed;
  for (const int code : codes) {
    if (code == kExitProgrammed) continue;
    shared = shared == kExitProgrammed || shared == code ? code : kExitError;
  }
  return shared;
}
