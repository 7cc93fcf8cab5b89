#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Hand-over of calls to the main thread. Any thread posts a call and waits
// until the main thread has run it; the main thread runs calls one at a time
// in the order posted, from its event loop and while it waits for another
// thread to end, so a thread blocked in a hand-over can always finish.
class TMainThread {
 public:
  static TMainThread& Instance();

  // The calling thread becomes the main thread.
  void Adopt();
  bool IsMainThread() const;

  // Runs `call` on the main thread and waits for it; an exception thrown by
  // the call is rethrown here. Called on the main thread, it runs at once.
  void Synchronize(const std::function<void()>& call);

  // Main thread: runs every call pending now; answers how many ran.
  int RunPending();
  // Main thread: serves calls until `timeout` passed or Wake() was called.
  void ServeFor(std::chrono::milliseconds timeout);
  // Main thread: serves calls until `done` answers true; elsewhere just
  // waits for it. Whoever makes `done` true calls Wake().
  void WaitServing(const std::function<bool()>& done);
  void Wake();

  // A front end with an event loop of its own is told when a call arrives
  // (from the posting thread) and then calls RunPending on its main thread.
  void SetPostNotifier(std::function<void()> notifier);

 private:
  struct TCall {
    std::function<void()> call;
    std::exception_ptr error;
    bool done = false;
  };

  mutable std::mutex FLock;
  std::condition_variable FMainWake;  // the main thread: a call came, or Wake()
  std::condition_variable FDone;      // posting threads: their call has run
  std::deque<std::shared_ptr<TCall>> FQueue;
  std::thread::id FMainId = std::this_thread::get_id();
  std::function<void()> FNotifier;
  unsigned long FWakeCount = 0;
};

inline TMainThread& MainThread() { return TMainThread::Instance(); }
