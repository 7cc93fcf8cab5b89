#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where a window goes: at `wanted` (its outer rectangle, frame included)
// when that lies inside the screen's available area, else moved just far
// enough to lie inside it. A window larger than the area keeps its top left
// corner inside, so its title bar can always be reached.
QRect KeptInside(const QRect& wanted, const QRect& area);

// The display scale (device pixels per design pixel) at which a window of
// `design` size, framed by `frame` device pixels, fits an available area of
// `area` device pixels: `scale` where it fits, else the largest that fits,
// never below 1 (the design size itself). Steps of 1/16 keep the scale a
// clean fraction.
double FittingScale(QSize design, QMargins frame, QSize area, double scale);

// Before the application object exists: where the window would open at the
// system's scale and does not fit, QT_SCALE_FACTOR is set so that Qt scales
// everything (fonts, controls, pictures) by the fitting scale instead.
void FitScaleToScreen(int& argc, char** argv, QSize design, QPoint place);
