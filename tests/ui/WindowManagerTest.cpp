#include <QProcess>

#include "WindowFixture.h"

namespace {

// Framed by the window manager and on the screen.
bool Framed(const QWidget& window) {
  return WaitFor([&] { return window.isVisible() && window.frameGeometry() != window.geometry(); }, 5000);
}

int WidestText(const TForm1& form) {
  const QFontMetrics metrics(form.ComboBox1->font());
  int widest = metrics.horizontalAdvance(form.windowTitle());
  for (const TStepPanel* panel : {form.Pcmd1, form.Pcmd2, form.PcmdCom, form.Pcmd5_Ident, form.Pcmd5_MemCLR,
                                  form.Pcmd5_ProgLn, form.Pcmd7, form.Pcmd8})
    widest = std::max(widest, metrics.horizontalAdvance(panel->caption()));
  return widest;
}

}  // namespace

TEST_F(Window, OuterWidthRuleHoldsFromTheFirstShowing) {
  ASSERT_TRUE(Framed(*form));
  QTest::qWait(100);  // whatever the window manager does after framing
  EXPECT_EQ(form->frameGeometry().width(), WidestText(*form) + 80);
  form->BitDalejClick();
  form->BitDalejClick();
  form->BitBreakClick();  // the reset applies the rule again
  QTest::qWait(100);
  EXPECT_EQ(form->frameGeometry().width(), WidestText(*form) + 80);
}

TEST_F(Window, LogWindowHasItsOuterSizeAndPlaceFromTheFirstShowing) {
  log.show();
  ASSERT_TRUE(Framed(log));
  QTest::qWait(100);
  EXPECT_EQ(log.frameGeometry(), QRect(87, 144, 870, 640));
  // The operator's own place stays.
  log.move(200, 210);
  QTest::qWait(200);
  EXPECT_EQ(log.frameGeometry().topLeft(), QPoint(200, 210));
  log.hide();
}

// Keys pressed as on the keyboard, through the X server and the window manager.
TEST_F(Window, CtrlShiftLOpensTheLogWindowUnderAWindowManager) {
  ASSERT_TRUE(Framed(*form));
  for (int code : {4, 8, 24}) {
    log.hide();
    form->showStep(static_cast<TStepCode>(code));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get())) << code;
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", "ctrl+shift+l"}), 0);
    EXPECT_TRUE(WaitFor([&] { return log.isVisible(); }, 3000)) << code;
  }
  log.hide();
}
