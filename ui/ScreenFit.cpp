#include "ScreenFit.h"

#include "FrameWatch.h"

#include <QGuiApplication>
#include <QtMath>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A frame as desktops draw one around a dialog, in design pixels: a title
// bar and thin borders, where the real one is told only after the window is
// shown, too late to choose the scale by.
const QMargins kFrameAllowance(8, 32, 8, 8);

}  // namespace

QRect KeptInside(const QRect& wanted, const QRect& area) {
  QRect placed = wanted;
  if (placed.right() > area.right()) placed.moveRight(area.right());
  if (placed.bottom() > area.bottom()) placed.moveBottom(area.bottom());
  if (placed.left() < area.left()) placed.moveLeft(area.left());
  if (placed.top() < area.top()) placed.moveTop(area.top());
  return placed;
}

double FittingScale(QSize design, QMargins frame, QSize area, double scale) {
  const auto fits = [&](double s) {
    return design.width() * s + frame.left() + frame.right() <= area.width() &&
           design.height() * s + frame.top() + frame.bottom() <= area.height();
  };
  if (scale <= 1.0 || fits(scale)) return scale;
  const double largest = std::min((area.width() - frame.left() - frame.right()) / double(design.width()),
                                  (area.height() - frame.top() - frame.bottom()) / double(design.height()));
  return std::max(1.0, std::floor(largest * 16.0) / 16.0);
}

void FitScaleToScreen(int& argc, char** argv, QSize design, QPoint place) {
  double scale = 1.0, fitting = 1.0;
  {
    // A look at the screen through Qt itself, so that the scale it would use
    // (the system's setting, QT_SCALE_FACTOR and the rest) is the one
    // weighed. It gets a copy of the arguments: Qt takes its own out.
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    int count = argc;
    const QGuiApplication probe(count, args.data());
    const QScreen* screen = QGuiApplication::screenAt(place);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    scale = screen->devicePixelRatio();
    const QSize area = screen->availableGeometry().size() * scale;
    // The window manager's own word where it gives one; a frame drawn by the
    // system grows with the scale.
    const QMargins frame = FrameToCome().value_or(
        QMargins(qCeil(kFrameAllowance.left() * scale), qCeil(kFrameAllowance.top() * scale),
                 qCeil(kFrameAllowance.right() * scale), qCeil(kFrameAllowance.bottom() * scale)));
    fitting = FittingScale(design, frame, area, scale);
  }
  if (fitting >= scale) return;
  // Qt multiplies the screen's own factor by this one.
  bool given = false;
  double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
  if (!given || factor <= 0) factor = 1.0;
  qputenv("QT_SCALE_FACTOR", QByteArray::number(factor * fitting / scale, 'g', 6));
}
