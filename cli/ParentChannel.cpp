#include "ParentChannel.h"

#include <atomic>
#include <iostream>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "Console.h"

namespace {

std::atomic<bool> gListening{false};

void Listen() {
  std::string pending;
  char buffer[256];
  for (std::size_t n; (n = ReadParentChannel(buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, n);
    for (std::size_t at; (at = pending.find('\n')) != std::string::npos; pending.erase(0, at + 1)) {
      const std::string line = pending.substr(0, at);
      if (line == kChannelBreak) RaiseInterrupt();
      if (line == kChannelHangUp) RaiseHangUp();
    }
  }
  RaiseHangUp();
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
