/*
 * Passes calls from other threads to one main thread through a queue. Synchronize queues an item,
 * wakes the main thread and sleeps until RunPending has run the item and marked it done. ServeFor
 * and WaitServing are the main thread's ways to wait while still emptying that queue. One mutex
 * guards the queue, the done flags, the main thread's id and the wake counter.
 */
#include "MainThread.h"

TMainThread& TMainThread::Instance() {
  static TMainThread instance;
  return instance;
}

void TMainThread::Adopt() {
  std::lock_guard<std::mutex> guard(FLock);
  FMainId = std::this_thread::get_id();
}

bool TMainThread::IsMainThread() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FMainId == std::this_thread::get_id();
}

void TMainThread::Synchronize(const std::function<void()>& call) {
  // Queuing here would deadlock: the main thread would wait for a call that only it can run.
  if (IsMainThread()) {
    call();
    return;
  }
  auto item = std::make_shared<TCall>();
  item->call = call;
  std::function<void()> notifier;
  {
    std::lock_guard<std::mutex> guard(FLock);
    FQueue.push_back(item);
    // Copied under the lock but called after its release, so the notifier may use this object
    // without deadlock.
    notifier = FNotifier;
  }
  FMainWake.notify_all();
  if (notifier) notifier();
  std::unique_lock<std::mutex> lock(FLock);
  FDone.wait(lock, [&] { return item->done; });
  if (item->error) std::rethrow_exception(item->error);
}

int TMainThread::RunPending() {
  // A call that runs a nested event loop (a modal question) must not start
  // the next call: calls run one at a time, in order.
  static thread_local bool running = false;
  if (running) return 0;
  running = true;
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{running};
  int ran = 0;
  for (;;) {
    std::shared_ptr<TCall> item;
    {
      std::lock_guard<std::mutex> guard(FLock);
      if (FQueue.empty()) break;
      item = FQueue.front();
      FQueue.pop_front();
    }
    try {
      item->call();
    } catch (...) {
      // Kept for the posting thread, which rethrows it; the loop goes on with the next call.
      item->error = std::current_exception();
    }
    {
      // The flag changes under the lock the poster waits with, so the notification cannot fall
      // between its check and its sleep.
      std::lock_guard<std::mutex> guard(FLock);
      item->done = true;
    }
    FDone.notify_all();
    ++ran;
  }
  return ran;
}

void TMainThread::ServeFor(std::chrono::milliseconds timeout) {
  RunPending();
  std::unique_lock<std::mutex> lock(FLock);
  const unsigned long wakes = FWakeCount;
  FMainWake.wait_for(lock, timeout, [&] { return !FQueue.empty() || FWakeCount != wakes; });
  lock.unlock();
  RunPending();
}

void TMainThread::WaitServing(const std::function<bool()>& done) {
  const bool onMain = IsMainThread();
  for (;;) {
    if (onMain) RunPending();
    if (done()) return;
    std::unique_lock<std::mutex> lock(FLock);
    const unsigned long wakes = FWakeCount;
    // The timeout only guards against a forgotten Wake(); normally the
    // waiter is woken at once.
    FMainWake.wait_for(lock, std::chrono::milliseconds(50),
                       [&] { return (onMain && !FQueue.empty()) || FWakeCount != wakes; });
  }
}

void TMainThread::Wake() {
  {
    std::lock_guard<std::mutex> guard(FLock);
    ++FWakeCount;
  }
  FMainWake.notify_all();
}

void TMainThread::SetPostNotifier(std::function<void()> notifier) {
  std::lock_guard<std::mutex> guard(FLock);
  FNotifier = std::move(notifier);
}
