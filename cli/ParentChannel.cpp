#include "ParentChannel.h"

#include <string>
#include <thread>

#include "ChildProcess.h"
#include "Console.h"

namespace {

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

void ListenToParent() {
  // Blocked in a read of the channel for the program's whole life: the
  // program ends without waiting for it.
  std::thread(Listen).detach();
}
