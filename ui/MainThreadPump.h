#pragma once

#include <QObject>

class QSocketNotifier;

// Runs the calls that other threads hand to the main thread from the Qt
// event loop. Other threads only write a byte to a pipe: no Qt object is
// made on one thread and used on another.
class TMainThreadPump : public QObject {
  Q_OBJECT
 public:
  explicit TMainThreadPump(QObject* parent = nullptr);
  ~TMainThreadPump() override;

 private:
  QSocketNotifier* FNotifier = nullptr;
};
