#pragma once

#include <QEvent>

// A window manager frames a window after it is shown and tells Qt of the
// frame without an event of its own: the window is at most moved, resized,
// repainted or activated. The size rules, which are for the outer size,
// look again after each of these (once the event is done with).
inline bool FrameMayHaveChanged(const QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate: return true;
    default: return false;
  }
}
