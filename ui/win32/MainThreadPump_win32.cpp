#include "MainThreadPump.h"

#include <atomic>
#include <mutex>

#include "MainThread.h"

// Another thread posts a queued call to the pump, under a lock that the
// pump's destructor also takes, so a call is never posted to a pump that is
// gone.
namespace {

std::mutex gPumpLock;
TMainThreadPump* gPump = nullptr;  // under gPumpLock
// One queued call at a time is enough: it runs every call pending by then.
std::atomic<bool> gPosted{false};

}  // namespace

TMainThreadPump::TMainThreadPump(QObject* parent) : QObject(parent) {
  {
    std::lock_guard<std::mutex> guard(gPumpLock);
    gPump = this;
  }
  gPosted = false;
  MainThread().SetPostNotifier([] {
    if (gPosted.exchange(true)) return;
    std::lock_guard<std::mutex> guard(gPumpLock);
    if (gPump) QMetaObject::invokeMethod(gPump, &TMainThreadPump::runPending, Qt::QueuedConnection);
  });
}

TMainThreadPump::~TMainThreadPump() {
  MainThread().SetPostNotifier(nullptr);
  std::lock_guard<std::mutex> guard(gPumpLock);
  gPump = nullptr;
}

void TMainThreadPump::runPending() {
  gPosted = false;  // a call posted from now on queues another run
  MainThread().RunPending();
}
