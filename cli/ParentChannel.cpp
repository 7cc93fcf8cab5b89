#include "ParentChannel.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "Console.h"

namespace {

std::atomic<bool> gListening{false};

// The answers the parent passed on, and what wakes a question waiting for
// one (an answer, a break, a hang-up).
struct TAnswers {
  std::mutex Lock;
  std::condition_variable Came;
  std::deque<std::string> Queue;
};

// The listener is detached and may still wake a question while the program
// ends: what it touches is never destroyed.
TAnswers& Answers() {
  static TAnswers* const answers = new TAnswers;
  return *answers;
}

void Wake() {
  { std::lock_guard<std::mutex> guard(Answers().Lock); }
  Answers().Came.notify_all();
}

void Listen() {
  std::string pending;
  char buffer[256];
  for (std::size_t n; (n = ReadParentChannel(buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, n);
    for (std::size_t at; (at = pending.find('\n')) != std::string::npos; pending.erase(0, at + 1)) {
      const std::string line = pending.substr(0, at);
      if (line == kChannelBreak) RaiseInterrupt();
      if (line == kChannelHangUp) RaiseHangUp();
      if (line.rfind(kChannelAnswer, 0) == 0) {
        std::lock_guard<std::mutex> guard(Answers().Lock);
        Answers().Queue.push_back(line.substr(std::string(kChannelAnswer).size()));
      }
      Wake();
    }
  }
  RaiseHangUp();
  Wake();
}

}  // namespace

void PrintResult(const std::string& line) {
  if (gListening) std::cout << kResultMark;
  std::cout << line << std::endl;
}

void ListenToParent() {
  gListening = true;
  // Blocked in a read of the channel for the program's whole life: the
  // program ends without waiting for it.
  std::thread(Listen).detach();
}

bool AskOperator(const std::string& prompt, std::string& answer) {
  if (!gListening) {
    std::cout << prompt << std::flush;
    return static_cast<bool>(std::getline(std::cin, answer));
  }
  std::cout << kAskMark << prompt << std::flush;
  TAnswers& answers = Answers();
  std::unique_lock<std::mutex> lock(answers.Lock);
  answers.Came.wait(lock, [&answers] { return !answers.Queue.empty() || BreakRequested(); });
  if (answers.Queue.empty()) return false;
  answer = answers.Queue.front();
  answers.Queue.pop_front();
  return true;
}
