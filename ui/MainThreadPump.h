#pragma once

#include <QObject>

// Runs the calls that other threads hand to the main thread from the Qt
// event loop; how another thread wakes the loop is the system's own
// (posix/, win32/).
class TMainThreadPump : public QObject {
  Q_OBJECT
 public:
  explicit TMainThreadPump(QObject* parent = nullptr);
  ~TMainThreadPump() override;

 private:
  void runPending();
};
