#include "UMemo.h"

#include <QKeyEvent>
#include <QScreen>

#include "FrameWatch.h"
#include "LogStore.h"
#include "ScreenFit.h"

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(tr("Form2"));
  setGeometry(kOuterLeft, kOuterTop, kOuterWidth, kOuterHeight);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  // A log is only appended to: an undo history of every line would grow with
  // the log and cost time at each append.
  Memo1->setUndoRedoEnabled(false);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Button1 = new QPushButton(tr("CLR"), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(784, 4, 75, 25);
  Button1->raise();
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  FSync = new QTimer(this);
  FSync->setInterval(250);
  connect(FSync, &QTimer::timeout, this, &TForm2::syncLog);
  FSync->start();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  // Esc closes it, as it closes any tool window (the log is kept).
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm2::Button1Click() {
  LogStore().Clear();
  syncLog();
}

void TForm2::syncLog() {
  if (!isVisible()) return;  // nothing to show: the store keeps every line
  TLogStore::TDelta delta = LogStore().Since(FGeneration, FLinesShown);
  if (delta.generation != FGeneration) Memo1->clear();
  FGeneration = delta.generation;
  FLinesShown = delta.total;
  if (delta.lines.empty()) return;
  QString batch;
  for (const std::string& line : delta.lines) {
    if (!batch.isEmpty()) batch += '\n';
    batch += QString::fromStdString(line);
  }
  Memo1->appendPlainText(batch);
}

void TForm2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FShown = true;
  placeByOuterRule();
  syncLog();
}

void TForm2::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Memo1->setGeometry(rect());
}

bool TForm2::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (FrameMayHaveChanged(event)) QTimer::singleShot(0, this, &TForm2::placeByOuterRule);
  return handled;
}

void TForm2::placeByOuterRule() {
  if (!FShown) return;
  const QMargins frame = WindowFrame(*this);
  if (FPlacedFrame == frame) return;
  FPlacedFrame = frame;
  // Inside the screen's available area, made smaller where it is smaller.
  const QRect area = screen()->availableGeometry();
  const QRect outer =
      KeptInside(QRect(QPoint(kOuterLeft, kOuterTop), QSize(kOuterWidth, kOuterHeight).boundedTo(area.size())), area);
  // Placed by the inner rectangle: Qt's own move() goes by the frame as Qt
  // knows it, which may be none while the window manager has drawn one.
  setGeometry(outer - frame);
}
