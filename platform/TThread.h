#pragma once

#include <atomic>
#include <functional>
#include <thread>

// A thread in the framework's manner: a body (Execute), a terminate flag, a
// hand-over of calls to the main thread, and a wait for its end that keeps
// serving hand-overs when the main thread waits.
class TThread {
 public:
  TThread() = default;
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;
  // Derived classes must call WaitFor() in their own destructor: Execute may
  // not run on a half-destroyed object.
  virtual ~TThread();

  void Start();
  void Terminate() { FTerminated.store(true); }
  bool Terminated() const { return FTerminated.load(); }
  bool Finished() const { return FFinished.load(); }
  // Waits until Execute has returned and joins; safe to call repeatedly.
  void WaitFor();

 protected:
  virtual void Execute() = 0;
  static void Synchronize(const std::function<void()>& call);

 private:
  std::thread FThread;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
};
