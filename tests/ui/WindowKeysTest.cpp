// What the keyboard and the window manager do to the window: keys typed
// through the X server, boxes the window manager stacks, the title it
// draws, a close it asks for.
#include "SimDevice.h"
#include "TPortField.h"
#include "WmHelpers.h"
#include "Words.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// A question or a message never lies under the about box, which stays on
// top: it closes when one opens, and the box is the top window, with the
// keyboard. The version question of a run, and Next's message with no port.
TEST(WindowKeys, NoBoxLiesUnderTheAboutBox) {
  TSimulatedModule module;
  module.serveAs("sim:about");
  for (const bool question : {true, false}) {
    SCOPED_TRACE(question ? "the version question" : "no port chosen");
    TWizardWindow wizard(question ? std::vector<std::string>{"--add-port", "sim:about"} : std::vector<std::string>{});
    TForm1& form = wizard.form;
    const TFormParts ui(form);
    form.show();
    ASSERT_TRUE(ReadyForKeys(form));
    for (int i = 0; i < 3; ++i) Click(ui.BitDalej);
    ASSERT_EQ(form.currentStep(), 8_step);
    ASSERT_TRUE(PressKeys("alt+i"));  // Info's mnemonic
    ASSERT_TRUE(WaitFor([] { return FAbout && FAbout->isVisible() && OnScreen(*FAbout); }, 5000));
    ASSERT_TRUE(ActivateThroughWindowManager(form));
    bool aboutOpen = true, onTop = false;
    QString text;
    // Tak is the question's default: Enter answers it.
    TNextBox box(
        [&](QMessageBox& shown) {
          text = shown.text();
          aboutOpen = FAbout != nullptr && FAbout->isVisible();
          const std::vector<WId> order = StackingOrder();
          onTop = !order.empty() && order.back() == shown.winId();
        },
        "Return");
    ASSERT_TRUE(PressKeys("Return"));  // Next
    ASSERT_TRUE(WaitFor([&] { return box.answered(); }, 15000));
    EXPECT_FALSE(aboutOpen);
    EXPECT_TRUE(onTop);
    if (question) {
      EXPECT_TRUE(text.contains(QString::fromUtf8("Czy przeprowadzić programowanie ?"))) << text.toStdString();
      EXPECT_TRUE(WaitFor([&] { return form.currentStep() == 30_step; })) << int(Value(form.currentStep()));
    } else {
      EXPECT_EQ(text, QString::fromUtf8("    Nie wybrano portu COM !   "));
      EXPECT_EQ(form.currentStep(), 8_step);
    }
    wizard.run.waitForWorker();
  }
}

// Enter and Space press the button that has the focus, Enter presses Next
// only where no button has it; Tab goes through the row from left to right;
// Info and "--> Log" have their underlined letters.
TEST_F(Window, EnterAndSpacePressTheFocusedButtonAndTabGoesLeftToRight) {
  ASSERT_TRUE(ReadyForKeys(*form));
  ASSERT_EQ(form->currentStep(), 4_step);
  ASSERT_EQ(QApplication::focusWidget(), ui->BitDalej);
  // At the first page Break is disabled and Back hidden: Next, Info, Log.
  for (QWidget* next : std::initializer_list<QWidget*>{ui->ButInfo, ui->ButLog, ui->BitDalej}) {
    ASSERT_TRUE(PressKeys("Tab"));
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == next; }, 2000))
        << next->objectName().toStdString() << " / "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
  }
  for (const char* key : {"Return", "space"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(ActivateThroughWindowManager(*form));
    ui->ButInfo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(PressKeys(key));
    EXPECT_TRUE(WaitFor([] { return FAbout != nullptr; }, 3000));
    QTest::qWait(100);
    EXPECT_EQ(form->currentStep(), 4_step);  // not Next
    EXPECT_TRUE(questions.isEmpty());
    if (FAbout) FAbout->close();
    WaitFor([] { return FAbout == nullptr; }, 2000);
  }
  // "--> Log" by Enter on it and by Alt+L: an empty log says so.
  ASSERT_TRUE(ActivateThroughWindowManager(*form));
  ui->ButLog->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(PressKeys("Return"));
  EXPECT_TRUE(WaitFor([&] { return messages.size() == 1; }, 3000));
  ASSERT_TRUE(PressKeys("alt+l"));
  EXPECT_TRUE(WaitFor([&] { return messages.size() == 2; }, 3000));
  for (const QString& message : messages) EXPECT_TRUE(message.startsWith(QString::fromUtf8("Dziennik jest pusty")));
  EXPECT_EQ(form->currentStep(), 4_step);
  // With the focus on no button Enter is Next's.
  form->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(PressKeys("Return"));
  EXPECT_TRUE(WaitFor([&] { return form->currentStep() == 5_step; }, 3000));
}

// A long port name shows its end (what tells ports apart) after an
// ellipsis, in the field and on the status bar; the whole name is in their
// tooltips. A name that fits is shown whole.
TEST(WindowKeys, ALongPortNameShowsItsEnd) {
  const QString names[] = {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "/tmp/tech/sirius-ttyS3",
                           "sim:demo", "ttyUSB0", "COM3"};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    TWindowUnderTest w({"--add-port", name.toStdString()});
    w.form.show();
    ASSERT_TRUE(Framed(w.form));
    w.form.showStep(5_step);
    w.form.showStep(8_step);
    const QString shown = w.ui.portField()->shownText();
    const QFontMetrics metrics(w.ui.portField()->font());
    EXPECT_EQ(w.ui.ComboBox1->currentText(), name);
    EXPECT_EQ(w.ui.ComboBox1->toolTip(), name);
    if (shown != name) {
      EXPECT_TRUE(shown.startsWith(QChar(0x2026)));
      EXPECT_TRUE(name.endsWith(shown.mid(1)));
      EXPECT_GE(shown.size(), 4);
    }
    EXPECT_LE(metrics.horizontalAdvance(shown), w.ui.portField()->width());
    w.form.showStep(9_step);
    const QString status = w.ui.StatusPanel0->text();
    EXPECT_EQ(w.ui.StatusPanel0->toolTip(), name);
    EXPECT_TRUE(status == name || (status.startsWith(QChar(0x2026)) && name.endsWith(status.mid(1))))
        << status.toStdString();
    EXPECT_LE(QFontMetrics(w.ui.StatusPanel0->font()).horizontalAdvance(status),
              w.ui.StatusPanel0->contentsRect().width());
  }
  // The shortest kinds fit whole.
  TWindowUnderTest w({"--add-port", "COM3"});
  w.form.show();
  w.form.showStep(5_step);
  w.form.showStep(8_step);
  EXPECT_EQ(w.ui.portField()->shownText(), "COM3");
}

// Closing through the window manager while the module is being programmed
// is refused, and the status bar says why in one line.
TEST_F(Window, ACloseRefusedWhileProgrammingSaysWhy) {
  ASSERT_TRUE(ReadyForKeys(*form));
  form->showStep(5_step);
  form->showStep(6_step);
  form->showStep(18_step);
  ASSERT_TRUE(PressKeys("alt+F4"));  // openbox's close
  ASSERT_TRUE(WaitFor([&] { return !ui->StatusBar1->currentMessage().isEmpty(); }, 3000));
  EXPECT_TRUE(form->isVisible());
  const QString said = ui->StatusBar1->currentMessage();
  EXPECT_TRUE(said.startsWith(QString::fromUtf8("Trwa programowanie modułu"))) << said.toStdString();
  EXPECT_FALSE(said.contains('\n'));
  EXPECT_LE(QFontMetrics(ui->StatusBar1->font()).horizontalAdvance(said), ui->StatusBar1->width());
  form->showStep(28_step);
  ASSERT_TRUE(ActivateThroughWindowManager(*form));
  ASSERT_TRUE(PressKeys("alt+F4"));
  EXPECT_TRUE(WaitFor([&] { return !form->isVisible(); }, 3000));
}

// The title as the window manager has it begins with the version, so that
// a title bar that shortens it keeps the version; the plain title follows
// whole.
TEST_F(Window, TheTitleOnScreenBeginsWithTheVersion) {
  ASSERT_TRUE(Framed(*form));
  const QString version = Q(LoadedPackage().Version);
  EXPECT_TRUE(TitleOnScreen(*form).startsWith("v." + version + " ")) << TitleOnScreen(*form).toStdString();
  EXPECT_TRUE(form->windowTitle().endsWith(Q(ProgramTitle(LoadedPackage().Version))));
}
