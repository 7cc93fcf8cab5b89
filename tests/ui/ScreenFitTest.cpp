// Where the window goes and at which scale, worked out for the screens and
// frames a technician meets: openbox's thin frame, Windows' work area above
// its task bar and its title bar that grows with the scale.
#include <gtest/gtest.h>

#include "ScreenFit.h"

// googletest finds this overload through QRect's own namespace, so it must stay in the global one.
// A failure then reads like 426x514+321+197.
inline void PrintTo(const QRect& r, std::ostream* out) {
  *out << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
}

TEST(ScreenFit, KeptInsideMovesOnlyWhatDoesNotFit) {
  struct Case {
    const char* what;
    QRect wanted, area, placed;
  };
  // A window is pushed back just as far as it sticks out: 1366 - 440 puts the left edge at 926,
  // and 680 - 528 puts the top at 152. When it is larger than the area, the area's left or top
  // edge wins and the far side hangs over.
  const Case cases[] = {
      {"fits at its place", {321, 197, 426, 514}, {0, 0, 1366, 768}, {321, 197, 426, 514}},
      // 1920x1080 at 150 %: a 40-pixel task bar leaves 1280x680 of Qt's pixels.
      {"Windows at 150 %", {321, 197, 430, 528}, {0, 0, 1280, 680}, {321, 152, 430, 528}},
      {"past the right edge", {1000, 100, 440, 500}, {0, 0, 1366, 768}, {926, 100, 440, 500}},
      {"a task bar at the top", {321, 10, 426, 514}, {0, 40, 1366, 728}, {321, 40, 426, 514}},
      {"a task bar at the left", {20, 197, 426, 514}, {60, 0, 1306, 768}, {60, 197, 426, 514}},
      {"taller than the area: the title bar stays", {321, 197, 426, 900}, {0, 0, 1366, 768}, {321, 0, 426, 900}},
      {"wider and taller than the area", {321, 197, 1500, 900}, {0, 0, 1366, 768}, {0, 0, 1500, 900}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptInside(c.wanted, c.area), c.placed) << c.what;
}

TEST(ScreenFit, TheScaleIsLoweredJustEnoughToFit) {
  const QSize design(424, 489);
  // The order is left, top, right, bottom, so openbox takes 25 pixels of the height and Windows
  // 60.
  const QMargins openbox(1, 20, 1, 5), windows150(12, 48, 12, 12);
  struct Case {
    const char* what;
    QMargins frame;
    QSize area;
    double scale, fitting;
  };
  // Lowered scales land on sixteenths, rounded down. For the 728-pixel work area (728 - 60) / 489
  // is about 1.366, which gives 21/16 = 1.3125, as 22/16 would be too tall. At 500 pixels wide the
  // width decides: 498 / 424 is about 1.17, so 18/16 = 1.125.
  const Case cases[] = {
      {"1366x768 at 100 %", openbox, {1366, 768}, 1.0, 1.0},
      {"1366x768 at 150 % fits with a thin frame", openbox, {1366, 768}, 1.5, 1.5},
      {"1366x768 at 200 %", openbox, {1366, 768}, 2.0, 1.5},
      {"1920x1080 at 200 %", openbox, {1920, 1080}, 2.0, 2.0},
      {"Windows' work area of 1920x1080 at 150 %", windows150, {1920, 1020}, 1.5, 1.5},
      {"Windows' work area of 1366x768 at 150 %", windows150, {1366, 728}, 1.5, 1.3125},
      {"800x600 at 200 %", openbox, {800, 600}, 2.0, 1.125},
      {"too narrow", openbox, {500, 2000}, 2.0, 1.125},
      {"never below the design size", openbox, {640, 480}, 1.5, 1.0},
      {"at 100 % nothing is lowered", openbox, {640, 480}, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    const double fitting = FittingScale(design, c.frame, c.area, c.scale);
    EXPECT_DOUBLE_EQ(fitting, c.fitting) << c.what;
    // At 1.0 the window may be larger than the area, as on 640x480, where 489 + 25 exceeds 480;
    // the fit is promised only above that.
    if (fitting > 1.0) {
      EXPECT_LE(design.height() * fitting + c.frame.top() + c.frame.bottom(), c.area.height()) << c.what;
      EXPECT_LE(design.width() * fitting + c.frame.left() + c.frame.right(), c.area.width()) << c.what;
    }
  }
}
