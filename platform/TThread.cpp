#include "TThread.h"

#include <exception>
#include <string>

#include "LogStore.h"
#include "MainThread.h"

TThread::~TThread() { WaitFor(); }

void TThread::Start() {
  FThread = std::thread([this] {
    try {
      Execute();
    } catch (const std::exception& e) {
      // A thread body must not take the program down; its owner sees it
      // end, and the log says why.
      AddLog(std::string("TThread: the thread ended on an error: ") + e.what());
    } catch (...) {
      AddLog("TThread: the thread ended on an unknown error");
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
