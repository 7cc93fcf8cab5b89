#pragma once

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <optional>

// Posted to a top-level window when the window manager tells of its frame, or
// of a change to it, by a way Qt itself does not follow.
inline QEvent::Type FrameChangedEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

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
    default: return event->type() == FrameChangedEvent();
  }
}

// The frame as Qt knows it.
inline QMargins QtFrame(const QWidget& window) {
  const QRect outer = window.frameGeometry(), inner = window.geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// The frame around a top-level window as the window manager last told it;
// before it has told anything, Qt's own idea (no frame at all, mostly). The
// window is sent a FrameChangedEvent when the answer may have changed.
QMargins WindowFrame(const QWidget& window);

// The frame the window manager will draw around a new top-level window, in
// device pixels, asked of it before any window is shown; empty where no
// window manager says it beforehand.
std::optional<QMargins> FrameToCome();
