#include <gtest/gtest.h>

#include <QApplication>

#include "MainThread.h"
#include "MainThreadPump.h"
#include "RcDane.h"
#include "RecordWords.h"
#include "Translation.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallPolishTranslation(app);
  MainThread().Adopt();
  TMainThreadPump pump;  // calls handed over by other threads run from the event loop
  RegisterBuiltinPackage();
  HandRecordWords();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
