#include "TThread.h"

#include "MainThread.h"

TThread::~TThread() { WaitFor(); }

void TThread::Start() {
  FThread = std::thread([this] {
    try {
      Execute();
    } catch (...) {
      // A thread body must not take the program down; its owner sees it end.
    }
    FFinished.store(true);
    MainThread().Wake();
  });
}

void TThread::WaitFor() {
  if (!FThread.joinable()) return;
  if (FThread.get_id() == std::this_thread::get_id()) return;
  MainThread().WaitServing([this] { return FFinished.load(); });
  FThread.join();
}

void TThread::Synchronize(const std::function<void()>& call) { MainThread().Synchronize(call); }
