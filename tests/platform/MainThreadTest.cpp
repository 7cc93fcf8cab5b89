/*
 * Checks how worker threads hand calls to the main thread. Each test adopts its own thread as the
 * main one, workers post through Synchronize, and the main thread runs the calls while it waits in
 * WaitFor or WaitServing. A worker that sets the flag WaitServing looks at calls Wake afterwards,
 * so that the condition is checked again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "MainThread.h"
#include "TThread.h"

namespace {

class Poster : public TThread {
 public:
  Poster(std::vector<int>& log, int n) : FLog(log), FCount(n) {}
  // The thread uses this class's members, so it must end before they are destroyed.
  ~Poster() override { WaitFor(); }
  std::thread::id ranOn;

 protected:
  void Execute() override {
    for (int i = 0; i < FCount; ++i)
      Synchronize([&, i] {
        FLog.push_back(i);
        ranOn = std::this_thread::get_id();
      });
  }

 private:
  std::vector<int>& FLog;
  int FCount;
};

}  // namespace

TEST(MainThread, CallsRunOnTheMainThreadInOrderWhileItWaits) {
  MainThread().Adopt();
  std::vector<int> log;
  Poster poster(log, 50);
  poster.Start();
  poster.WaitFor();  // the main thread serves the hand-overs while it waits
  ASSERT_EQ(log.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(log[i], i);
  EXPECT_EQ(poster.ranOn, std::this_thread::get_id());
  EXPECT_TRUE(poster.Finished());
}

TEST(MainThread, ExceptionReachesThePoster) {
  MainThread().Adopt();
  std::atomic<bool> caught{false};
  std::thread t([&] {
    try {
      // The throw happens on the main thread but must surface here, in the thread that posted.
      MainThread().Synchronize([] { throw std::runtime_error("x"); });
    } catch (const std::runtime_error&) {
      caught = true;
    }
    MainThread().Wake();
  });
  MainThread().WaitServing([&] { return caught.load(); });
  t.join();
  EXPECT_TRUE(caught);
}

TEST(MainThread, OnTheMainThreadACallRunsAtOnce) {
  MainThread().Adopt();
  int ran = 0;
  MainThread().Synchronize([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(MainThread().RunPending(), 0);
}

TEST(MainThread, NotifierIsToldOfEveryPost) {
  MainThread().Adopt();
  std::atomic<int> told{0};
  MainThread().SetPostNotifier([&] { ++told; });
  std::atomic<bool> done{false};
  std::thread t([&] {
    MainThread().Synchronize([] {});
    MainThread().Synchronize([] {});
    done = true;
    MainThread().Wake();
  });
  MainThread().WaitServing([&] { return done.load(); });
  t.join();
  // The notifier refers to a local of this test and must be gone before it.
  MainThread().SetPostNotifier(nullptr);
  EXPECT_EQ(told.load(), 2);
}
