#include <gtest/gtest.h>

#include <QApplication>

#include "MainThread.h"
#include "RcDane.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MainThread().Adopt();
  MainThread().SetPostNotifier([] {
    QMetaObject::invokeMethod(qApp, [] { MainThread().RunPending(); }, Qt::QueuedConnection);
  });
  RegisterBuiltinPackage();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
