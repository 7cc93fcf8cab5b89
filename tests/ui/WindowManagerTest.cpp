#include <QApplication>
#include <QProcess>

#include "SimDevice.h"
#include "Words.h"

#include "WindowFixture.h"
#include "WmHelpers.h"
#include "XScreen.h"

namespace {

QRect Outer(const QWidget& window) {
  const std::optional<TOnScreen> seen = OnScreen(window);
  return seen ? seen->outer() : QRect();
}

// The window's outer rectangle once it is what the rules make it (given the
// window manager a moment to carry out what it was asked); what it is after
// that moment otherwise.
QRect OuterOnceIt(const QWidget& window, const std::function<bool(QRect)>& holds) {
  WaitFor([&] { return holds(Outer(window)); }, 3000);
  return Outer(window);
}

int WidestText(const TForm1& form) {
  const TFormParts ui(form);
  const QFontMetrics metrics(ui.ComboBox1->font());
  int widest = metrics.horizontalAdvance(QString::fromStdString(ProgramTitle("1.05")));
  for (const TStepPanel* panel :
       {ui.Pcmd1, ui.Pcmd2, ui.PcmdCom, ui.Pcmd5_Ident, ui.Pcmd5_MemCLR, ui.Pcmd5_ProgLn, ui.Pcmd7, ui.Pcmd8})
    widest = std::max(widest, metrics.horizontalAdvance(panel->caption()));
  return widest;
}

}  // namespace

TEST_F(Window, OuterWidthRuleHoldsFromTheFirstShowing) {
  ASSERT_TRUE(Framed(*form));
  const int rule = WidestText(*form) + 80;
  EXPECT_EQ(OuterOnceIt(*form, [&](QRect outer) { return outer.width() == rule; }).width(), rule);
  QTest::qWait(100);  // whatever the window manager does after framing
  EXPECT_EQ(Outer(*form).width(), rule);
  Click(ui->BitDalej);
  Click(ui->BitDalej);
  Click(ui->BitBreak);  // the reset applies the rule again
  QTest::qWait(100);
  EXPECT_EQ(Outer(*form).width(), WidestText(*form) + 80);
}

TEST_F(Window, LogWindowHasItsOuterSizeAndPlaceFromTheFirstShowing) {
  log->show();
  ASSERT_TRUE(Framed(*log));
  const QRect rule(87, 144, 870, 640);
  EXPECT_EQ(OuterOnceIt(*log, [&](QRect outer) { return outer == rule; }), rule);
  QTest::qWait(100);
  EXPECT_EQ(Outer(*log), rule);
  // The operator's own place stays.
  MoveFrameThroughWindowManager(*log, {200, 210});
  const QRect moved(200, 210, 870, 640);
  EXPECT_EQ(OuterOnceIt(*log, [&](QRect outer) { return outer == moved; }), moved);
  QTest::qWait(200);
  EXPECT_EQ(Outer(*log), moved);
  log->hide();
}

// Keys pressed as on the keyboard, through the X server and the window manager.
TEST_F(Window, CtrlShiftLOpensTheLogWindowUnderAWindowManager) {
  ASSERT_TRUE(Framed(*form));
  for (int code : {4, 8, 24}) {
    // Brought to the front as from the task bar, the log window first while
    // it is there: Qt may take the log window for the active one while the
    // window manager has already given the form the focus, and only a real
    // change of focus tells it otherwise.
    if (log->isVisible()) {
      ASSERT_TRUE(ActivateThroughWindowManager(*log)) << code;
    }
    ASSERT_TRUE(ActivateThroughWindowManager(*form)) << code;
    ASSERT_TRUE(QTest::qWaitForWindowActive(form)) << code;
    log->hide();
    form->showStep(static_cast<TStepCode>(code));
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", "ctrl+shift+l"}), 0);
    EXPECT_TRUE(WaitFor([&] { return log->isVisible(); }, 3000)) << code;
  }
  log->hide();
}

// The whole wizard from the keyboard alone, keys typed through the X server:
// Enter takes each step (the port preset, the module simulated inside the
// program), and at the end the focus rests where a habitual Space presses
// nothing, least of all "Powrót", which would reset the wizard.
TEST_F(Window, EnterRunsTheWizardAndTheFocusFollows) {
  TSimulatedModule module;
  module.serveAs(kDemoPort);
  form->addExtraPort(kDemoPort);
  form->presetPort(kDemoPort);
  ASSERT_TRUE(Framed(*form));
  ASSERT_TRUE(ActivateThroughWindowManager(*form));
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  const auto press = [](const char* key) {
    return QProcess::execute("xdotool", {"key", "--clearmodifiers", key}) == 0;
  };
  struct Step {
    TStepCode after;
    QWidget* focus;
  };
  const Step pages[] = {{5_step, ui->BitDalej}, {6_step, ui->BitDalej}, {8_step, ui->ComboBox1}};
  for (const Step& page : pages) {
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(WaitFor([&] { return form->currentStep() == page.after; }, 3000))
        << int(page.after) << " " << int(form->currentStep());
    EXPECT_EQ(QApplication::focusWidget(), page.focus) << int(page.after);
  }
  ASSERT_TRUE(press("Return"));  // the port field has the focus: Enter is Next's all the same
  ASSERT_TRUE(WaitFor([&] { return form->currentStep() == 30_step; }, 20000)) << int(form->currentStep());
  EXPECT_EQ(questions.size(), 1);  // the version question, answered Yes
  EXPECT_EQ(QApplication::focusWidget(), ui->BitDalej);
  ASSERT_TRUE(press("Return"));
  ASSERT_TRUE(WaitFor([&] { return form->currentStep() == 31_step; }, 3000));
  EXPECT_NE(QApplication::focusWidget(), ui->BitBreak);
  ASSERT_TRUE(press("space"));
  ASSERT_TRUE(press("Return"));
  QTest::qWait(200);
  EXPECT_EQ(form->currentStep(), 31_step);
  // Alt with the underlined letter presses the button it marks.
  ASSERT_TRUE(press("alt+p"));
  EXPECT_TRUE(WaitFor([&] { return form->currentStep() == 5_step; }, 3000)) << int(form->currentStep());
}
