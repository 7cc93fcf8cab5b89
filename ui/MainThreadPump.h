#pragma once

#include <QObject>

// Runs the calls that other threads hand to the main thread from the Qt
// event loop. Another thread only posts a queued call to the pump, under a
// lock that the pump's destructor also takes, so a call is never posted to
// a pump that is gone.
class TMainThreadPump : public QObject {
  Q_OBJECT
 public:
  explicit TMainThreadPump(QObject* parent = nullptr);
  ~TMainThreadPump() override;

 private:
  void runPending();
};
