#include "TOuterRules.h"

#include <QScreen>
#include <QWidget>

#include "FrameWatch.h"
#include "ScreenFit.h"

void TOuterRules::setOuterWidth(int width) {
  FOuterWidth = width;
  FWidthPending = true;
  apply();
}

void TOuterRules::apply() {
  if (FOuterWidth == 0) return;
  const QMargins frame = WindowFrame(FWindow);
  const bool framedAnew = FPlacedFrame != frame;
  if (!framedAnew && !FWidthPending) return;
  FWidthPending = false;
  FPlacedFrame = frame;
  const QSize outerSize(FOuterWidth, FWindow.height() + frame.top() + frame.bottom());
  // A new frame places the window anew; a new width keeps where it stands.
  const QPoint from = framedAnew ? FPlace : FWindow.geometry().topLeft() - QPoint(frame.left(), frame.top());
  const QRect outer = KeptInside(QRect(from, outerSize), FWindow.screen()->availableGeometry());
  FWindow.setFixedWidth(FOuterWidth - frame.left() - frame.right());
  // By the inner rectangle: Qt's own move() goes by the frame as Qt knows
  // it, which may be none while the window manager has drawn one.
  FWindow.setGeometry(outer - frame);
}
