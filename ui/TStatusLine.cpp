#include "TStatusLine.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTime>
#include <QTimer>

namespace {

// The label shows as much of `text` as fits, the rest elided.
void ShowElided(QLabel* label, const QString& text, Qt::TextElideMode mode) {
  label->setText(QFontMetrics(label->font()).elidedText(text, mode, label->contentsRect().width()));
}

}  // namespace

TStatusLine::TStatusLine(QWidget* parent) : QStatusBar(parent) {
  setObjectName("StatusBar1");
  setSizeGripEnabled(false);
  StatusPanel0 = new QLabel(this);
  StatusPanel0->setObjectName("StatusPanel0");
  StatusPanel0->setFixedWidth(70);
  StatusPanel1 = new QLabel(this);
  StatusPanel1->setObjectName("StatusPanel1");
  StatusPanel1->setFixedWidth(200);
  StatusAdvice = new QLabel(this);
  StatusAdvice->setObjectName("StatusAdvice");
  addWidget(StatusPanel0);
  addWidget(StatusPanel1);
  addWidget(StatusAdvice, 1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TStatusLine::showClock);
}

void TStatusLine::showPort(const QString& port) {
  ShowElided(StatusPanel0, port, Qt::ElideLeft);
  StatusPanel0->setToolTip(port);
}

void TStatusLine::startClock() {
  if (Timer1->isActive()) return;
  FStartTime = QDateTime::currentDateTime();
  Timer1->start();
}

void TStatusLine::stopClock() { Timer1->stop(); }

bool TStatusLine::clockRunning() const { return Timer1->isActive(); }

qint64 TStatusLine::elapsedMs() const {
  return Timer1->isActive() || FStartTime.isValid() ? FStartTime.msecsTo(QDateTime::currentDateTime()) : 0;
}

void TStatusLine::showClock() {
  if (!Timer1->isActive()) return;  // the run's end stands there now
  const qint64 ms = FStartTime.msecsTo(QDateTime::currentDateTime());
  QString text = QTime(0, 0).addMSecs(static_cast<int>(ms % 86400000)).toString("HH:mm:ss");
  if (!FActivity.isEmpty()) text += "  " + FActivity;
  StatusPanel1->setText(text);
}

void TStatusLine::setActivity(const QString& activity) {
  if (activity == FActivity) return;
  FActivity = activity;
  showClock();
}

void TStatusLine::showEnd(const QString& text, const QString& tip) {
  ShowElided(StatusPanel1, text, Qt::ElideRight);
  StatusPanel1->setToolTip(tip);
}

void TStatusLine::clearRun() {
  FStartTime = {};
  StatusPanel1->clear();
  StatusPanel1->setToolTip({});
}

void TStatusLine::showAdvice(const QString& advice) {
  StatusAdvice->setToolTip(advice);
  ShowElided(StatusAdvice, advice, Qt::ElideRight);
}

void TStatusLine::sayBriefly(const QString& text) {
  showMessage(QFontMetrics(font()).elidedText(text, Qt::ElideRight, width() - 8), 8000);
}
