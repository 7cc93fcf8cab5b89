#pragma once

// What the window manager's tests do to the window from outside, as a
// technician's desktop would: through the X server and the window manager.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <memory>

#include "WindowFixture.h"
#include "XScreen.h"

// On the screen with the window manager's frame around it. Measured from the
// X server: Qt may never learn of a frame the window manager drew late.
inline bool Framed(const QWidget& window) {
  return WaitFor([&] { return window.isVisible() && OnScreen(window).has_value(); }, 5000);
}

inline bool ActivateThroughWindowManager(const QWidget& window) {
  QProcess activate;
  activate.start("xdotool", {"windowactivate", "--sync", QString::number(window.winId())});
  return WaitFor([&] { return activate.state() == QProcess::NotRunning; }, 10000) && activate.exitCode() == 0;
}

// Keys typed as on the keyboard, to whichever window has the X server's focus.
inline bool PressKeys(const QString& keys) {
  return QProcess::execute("xdotool", {"key", "--clearmodifiers", keys}) == 0;
}

// The window framed, brought to the front through the window manager and
// active: keys typed then reach it.
inline bool ReadyForKeys(QWidget& window) {
  return Framed(window) && ActivateThroughWindowManager(window) && QTest::qWaitForWindowActive(&window);
}

// Once the next message box or question is open and the window manager has
// given it the keyboard, `inspect` looks at it and `keys` are typed to
// answer it. The box runs its own event loop, so this is done from a timer
// set before the box opens; after 15 s it gives up and closes a box that
// is open then.
class TNextBox {
 public:
  TNextBox(std::function<void(QMessageBox&)> inspect, QString keys)
      : FInspect(std::move(inspect)), FKeys(std::move(keys)) {
    FTimer.setInterval(50);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { poll(); });
    FTimer.start();
    FSince.start();
  }
  bool answered() const { return FAnswered; }

 private:
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (FSince.elapsed() > 15000) {
      // A box nobody answers would hold the test for ever: it fails instead.
      FTimer.stop();
      if (box != nullptr) box->reject();
      return;
    }
    if (box == nullptr || !box->isVisible() || QApplication::activeWindow() != box || !OnScreen(*box)) return;
    FTimer.stop();
    FInspect(*box);
    FAnswered = PressKeys(FKeys);
  }
  std::function<void(QMessageBox&)> FInspect;
  QString FKeys;
  QTimer FTimer;
  QElapsedTimer FSince;
  bool FAnswered = false;
};
