#include "MainThreadPump.h"

#include <QSocketNotifier>
#include <fcntl.h>
#include <unistd.h>

#include "MainThread.h"

// Other threads only write a byte to a pipe that the event loop watches: no
// Qt object is made on one thread and used on another.
namespace {

// One wake-up pipe for the life of the process, so that a thread that has
// just taken the notifier never writes to a closed descriptor.
const int* WakePipe() {
  static int fds[2] = {-1, -1};
  static const bool made = ::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0;
  return made ? fds : nullptr;
}

}  // namespace

TMainThreadPump::TMainThreadPump(QObject* parent) : QObject(parent) {
  const int* fds = WakePipe();
  if (!fds) return;
  const int readEnd = fds[0], writeEnd = fds[1];
  auto* notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this, readEnd] {
    char buf[64];
    while (::read(readEnd, buf, sizeof buf) > 0) {
    }
    runPending();
  });
  MainThread().SetPostNotifier([writeEnd] {
    const char one = 1;
    [[maybe_unused]] const auto n = ::write(writeEnd, &one, 1);  // a full pipe already wakes us
  });
}

TMainThreadPump::~TMainThreadPump() { MainThread().SetPostNotifier(nullptr); }

void TMainThreadPump::runPending() { MainThread().RunPending(); }
