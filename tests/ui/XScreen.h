#pragma once

#include <QMargins>
#include <QRect>
#include <QWidget>
#include <optional>
#include <ostream>
#include <vector>

// What the X server and the window manager have made of a top-level window,
// learnt the way any other X client would and not from Qt, whose idea of the
// frame may lag behind the window manager's.
struct TOnScreen {
  QRect inner;     // the window's own rectangle on the screen
  QMargins frame;  // the frame the window manager says it drew around it
  QRect outer() const { return inner + frame; }
};

// Empty while the window is not on the screen or not framed yet.
std::optional<TOnScreen> OnScreen(const QWidget& window);

// Moves the window's frame to a place, as a desktop's pager or the operator's
// drag does: through the window manager.
void MoveFrameThroughWindowManager(const QWidget& window, QPoint outerTopLeft);

// The top-level windows the window manager manages, bottom to top, as it
// stacks them (_NET_CLIENT_LIST_STACKING).
std::vector<WId> StackingOrder();

// The window's title as the X server holds it for the window manager
// (_NET_WM_NAME).
QString TitleOnScreen(const QWidget& window);

inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.width() << "x" << rect.height() << "+" << rect.x() << "+" << rect.y();
}
