// The window's tests that need a real window manager: frames, placement and
// the keyboard as a desktop gives them (tests/ui/openbox.sh runs them under
// openbox on a virtual display).
#include <gtest/gtest.h>

#include <QApplication>

#include "MainThread.h"
#include "MainThreadPump.h"
#include "RcDane.h"
#include "RecordWords.h"
#include "Translation.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != "xcb") {
    std::fprintf(stderr, "needs an X display with a window manager (tests/ui/openbox.sh), not %s\n",
                 qPrintable(QGuiApplication::platformName()));
    return 1;
  }
  InstallPolishTranslation(app);
  MainThread().Adopt();
  TMainThreadPump pump;
  RegisterBuiltinPackage();
  HandRecordWords();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
