/*
 * Waits for line events on one device and passes each mask to the owner's handler, either on this
 * thread or through Synchronize. Ending it takes Terminate, so that the loop does not go round
 * again, then Stop, to end a wait in progress, then WaitFor.
 */
#include "async64.h"

#include "LogStore.h"

TC32Thread::TC32Thread(std::shared_ptr<TSerialDevice> handle, TC32EventType events, bool onMainThread)
    : FCommHandle(std::move(handle)), FOnMainThread(onMainThread) {
  FCommHandle->SetEventMask(EventMaskOf(events));
}

TC32Thread::~TC32Thread() {
  Terminate();
  Stop();
  WaitFor();
}

void TC32Thread::Stop() { FCommHandle->StopEvents(); }

void TC32Thread::DoEvent() {
  if (FOnEvent) FOnEvent(this, FEventMask);
}

void TC32Thread::Execute() {
  try {
    while (!Terminated()) {
      std::uint32_t occurred = 0;
      const auto result = FCommHandle->WaitEvent(TComm64::kTransferTimeoutMs, occurred);
      if (result == TSerialDevice::TWait::Stopped) break;
      if (result == TSerialDevice::TWait::Events) {
        FEventMask = occurred;
        if (FOnMainThread)
          Synchronize([this] { DoEvent(); });
        else
          DoEvent();
      }
    }
  } catch (...) {
    // The port still looks open but will never report a byte again: say so,
    // so that whoever waits for bytes gives up instead of waiting.
    const std::string reason = LogCaught("TC32Thread: the event thread stopped");
    if (FOnFailure) FOnFailure(this, reason);
  }
  // Reached after a stop and after a failure alike, so unread bytes are dropped in both cases.
  FCommHandle->Purge();
}

// Call it only from inside a catch block: the bare throw rethrows the exception being handled, and
// with none it ends the program.
std::string LogCaught(const std::string& where) {
  std::string reason = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
  }
  AddLog(where + ": " + reason);
  return reason;
}
