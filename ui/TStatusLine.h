#pragma once

#include <QDateTime>
#include <QStatusBar>

class QLabel;
class QTimer;

// The window's status bar: the chosen port on its first panel; on the
// second the run's clock with what the run does beside it, and after the
// run how it ended; last, advice that outlasts a run (a slow adapter).
class TStatusLine : public QStatusBar {
  Q_OBJECT
 public:
  explicit TStatusLine(QWidget* parent);

  // The chosen port: its end where it is long, the whole name in the tooltip.
  void showPort(const QString& port);

  // The clock counts from now; a clock already running goes on.
  void startClock();
  void stopClock();
  bool clockRunning() const;
  // When the clock last started; none since clearRun.
  QDateTime clockStarted() const { return FStartTime; }
  // The time since the clock started; 0 where it has not since clearRun.
  qint64 elapsedMs() const;
  // Beside the clock: what the run does (the address asked, the time left).
  void setActivity(const QString& activity);

  // In the clock's place: as much of `text` as fits, `tip` whole in its tooltip.
  void showEnd(const QString& text, const QString& tip);
  // A new round: the clock's start and the last run's end are forgotten.
  void clearRun();

  void showAdvice(const QString& advice);
  // A word across the whole bar, cut to its width, gone after a while.
  void sayBriefly(const QString& text);

 private:
  void showClock();

  QLabel *StatusPanel0, *StatusPanel1, *StatusAdvice;
  QTimer* Timer1;  // the clock's second
  QDateTime FStartTime;
  QString FActivity;
};
