#include "WindowFixture.h"

#include <unistd.h>

#include <QScreen>

#include "Language.h"
#include "OptionTable.h"
#include "Translation.h"
#include "Notices.h"
#include "Words.h"

TEST_F(Window, FirstShowing) {
  EXPECT_EQ(form->currentStep(), 4_step);
  EXPECT_EQ(litPanels(), 0);
  EXPECT_TRUE(ui->BitDalej->isEnabled());
  EXPECT_EQ(ui->BitDalej->text(), "&Dalej");  // Alt+D
  EXPECT_FALSE(ui->BitBreak->isEnabled());
  EXPECT_EQ(ui->BitBreak->text(), "&Przerwij");
  EXPECT_FALSE(ui->ComboBox1->isEnabled());
  EXPECT_EQ(ui->ComboBox1->currentText(), "---");
  EXPECT_FALSE(ui->BitWstecz->isVisible());
  // The version first too, where a window manager shortens the title; the
  // plain title text after it whole.
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("v.1.05 – Program modułu ethernetowego VORN  v.1.05"));
  EXPECT_EQ(form->height(), 489);
  // the buttons and the port list keep their places at the right edge
  EXPECT_EQ(ui->ButLog->x() + ui->ButLog->width(), ui->PDolny->width() - 4);
  EXPECT_EQ(ui->ButInfo->x() + ui->ButInfo->width(), ui->ButLog->x() - 1);
  EXPECT_EQ(ui->ComboBox1->x() + ui->ComboBox1->width(), ui->PcmdCom->width() - 4);
  EXPECT_EQ(ui->ComboBox1->y(), 2);
  // The window's outer width is the widest of the plain title text and the captions + 80.
  int widest = QFontMetrics(ui->ComboBox1->font()).horizontalAdvance(QString::fromStdString(ProgramTitle("1.05")));
  for (auto* panel : panels())
    widest = std::max(widest, QFontMetrics(ui->ComboBox1->font()).horizontalAdvance(panel->caption()));
  EXPECT_EQ(form->frameGeometry().width(), widest + 80);
  // Every button of the row is 75 x 25.
  for (QWidget* button :
       std::initializer_list<QWidget*>{ui->BitDalej, ui->BitBreak, ui->BitWstecz, ui->ButInfo, ui->ButLog})
    EXPECT_EQ(button->size(), QSize(75, 25)) << button->objectName().toStdString();
}

TEST_F(Window, PlainMessagesShowTheTextAndAnOkButtonOnly) {
  const auto box = PlainMessageBox("    Nie wybrano portu COM !   ", form);
  EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
  EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  EXPECT_EQ(box->text(), "    Nie wybrano portu COM !   ");
  EXPECT_TRUE(box->windowTitle().isEmpty());
  // What ends the program (a refused package) shows an error's icon.
  const auto error = ErrorMessageBox("refused", nullptr);
  EXPECT_EQ(error->icon(), QMessageBox::Critical);
  EXPECT_EQ(error->standardButtons(), QMessageBox::Ok);
  EXPECT_EQ(error->text(), "refused");
}

// 870 x 640 at 87, 144 where the screen has room (tests/ui/scaling.sh and
// the window manager's tests); the offscreen screen has not.
TEST_F(Window, LogWindowKeepsInsideASmallerScreen) {
  log->show();
  ASSERT_TRUE(WaitFor([&] { return log->isVisible(); }, 2000));
  const QRect area = log->screen()->availableGeometry();
  // The test means something only where the full rectangle does not fit; on a larger screen it
  // stops here instead of passing without having checked the shrinking.
  ASSERT_FALSE(area.contains(QRect(87, 144, 870, 640)));
  EXPECT_TRUE(area.contains(log->frameGeometry()));
  // boundedTo limits each dimension by itself: an area of 1000 x 600 gives 870 x 600, one of 800 x
  // 600 gives 800 x 600.
  EXPECT_EQ(log->frameGeometry().size(), QSize(870, 640).boundedTo(area.size()));
  log->close();
}

TEST_F(Window, ShowStepClampsAndPassesOn) {
  for (int code : {0, 3}) {
    form->showStep(static_cast<TStepCode>(code));
    EXPECT_EQ(form->currentStep(), 3_step);
    EXPECT_EQ(litPanels(), 0);
  }
  for (int code : {31, 32, 255}) {
    form->showStep(static_cast<TStepCode>(code));
    EXPECT_EQ(form->currentStep(), 31_step);
    EXPECT_EQ(ui->Pcmd8->color(), kLime);
    EXPECT_FALSE(ui->BitDalej->isEnabled());
  }
  form->showStep(7_step);
  EXPECT_EQ(form->currentStep(), 8_step);
  EXPECT_EQ(ui->PcmdCom->color(), kLime);
  EXPECT_TRUE(ui->ComboBox1->isEnabled());
  form->showStep(18_step);
  EXPECT_TRUE(ui->Timer1->isActive());
  form->showStep(29_step);
  EXPECT_EQ(form->currentStep(), 30_step);
  EXPECT_EQ(ui->Pcmd7->color(), kLime);
  EXPECT_TRUE(ui->BitDalej->isEnabled());
  EXPECT_EQ(ui->BitBreak->text(), QString::fromUtf8("&Powrót"));
  EXPECT_FALSE(ui->Timer1->isActive());
}

TEST_F(Window, ErrorsAndBreaksMarkTheLastHighlightedPanel) {
  form->showStep(18_step);
  EXPECT_EQ(ui->Pcmd5_MemCLR->color(), kAqua);
  EXPECT_TRUE(ui->Gauge1->isVisible());
  EXPECT_EQ(ui->Gauge1->maximum(), 120000);
  for (int code : {9, 20, 21, 27, 28}) {
    form->showStep(static_cast<TStepCode>(code));
    EXPECT_EQ(litPanels(), 0) << code;
  }
  form->showStep(2_step);
  EXPECT_EQ(ui->Pcmd5_MemCLR->color(), kRed);
  EXPECT_EQ(ui->Pcmd5_MemCLR->caption(), QString::fromUtf8("Błąd !  Czyszczenie pamięci"));
  form->showStep(2_step);
  EXPECT_EQ(ui->Pcmd5_MemCLR->caption(), QString::fromUtf8("Błąd !  Błąd !  Czyszczenie pamięci"));
  EXPECT_FALSE(ui->BitDalej->isEnabled());
  form->showStep(24_step);
  form->showStep(1_step);
  EXPECT_EQ(ui->Pcmd5_ProgLn->color(), kYellow);
  EXPECT_EQ(ui->Pcmd5_ProgLn->caption(), QString::fromUtf8("Przerwano ! Zapis programu"));
}

// Break, the port list and the two gauges follow the wizard from its first
// page to writing, and the erase panel says it is done once the module has
// acknowledged the erase; the first page takes both gauges away again.
TEST_F(Window, ControlsFollowTheSteps) {
  struct Case {
    int code;
    bool breakOffered, portList, eraseGauge, writeGauge, erased;
  };
  const Case cases[] = {
      {5, false, false, false, false, false}, {6, true, false, false, false, false},
      {8, true, true, false, false, false},   {9, true, false, false, false, false},
      {18, true, false, true, false, false},  {19, true, false, true, false, true},
      {23, true, false, false, true, true},   {24, true, false, false, true, true},
  };
  const QString erased = QString::fromStdString(EraseDoneCaption());
  for (const Case& c : cases) {
    form->showStep(static_cast<TStepCode>(c.code));
    EXPECT_EQ(ui->BitBreak->isEnabled(), c.breakOffered) << c.code;
    EXPECT_EQ(ui->ComboBox1->isEnabled(), c.portList) << c.code;
    EXPECT_EQ(ui->Gauge1->isVisible(), c.eraseGauge) << c.code;
    EXPECT_EQ(ui->Progres->isVisible(), c.writeGauge) << c.code;
    EXPECT_EQ(ui->Pcmd5_MemCLR->caption() == erased, c.erased) << c.code;
    if (c.code == 19) {
      EXPECT_EQ(ui->Gauge1->value(), ui->Gauge1->maximum());
    }
  }
  form->showStep(5_step);
  EXPECT_FALSE(ui->BitBreak->isEnabled());
  EXPECT_FALSE(ui->Gauge1->isVisible());
  EXPECT_FALSE(ui->Progres->isVisible());
}

TEST_F(Window, NavigationAndPortMessages) {
  Click(ui->BitDalej);
  EXPECT_EQ(form->currentStep(), 5_step);
  EXPECT_EQ(ui->Pcmd1->color(), kLime);
  Click(ui->BitDalej);
  EXPECT_EQ(form->currentStep(), 6_step);
  EXPECT_EQ(ui->BitBreak->text(), QString::fromUtf8("&Powrót"));
  Click(ui->BitDalej);
  EXPECT_EQ(form->currentStep(), 8_step);
  Click(ui->BitDalej);
  EXPECT_EQ(messages, QStringList{QString::fromUtf8("    Nie wybrano portu COM !   ")});
  EXPECT_EQ(form->currentStep(), 8_step);

  form->addExtraPort("/dev/vorn-missing");
  form->showStep(5_step);
  form->showStep(6_step);  // Break is offered from this page on
  form->showStep(8_step);
  ASSERT_EQ(ui->ComboBox1->findText("/dev/vorn-missing"), 0);
  Choose(ui->ComboBox1, 0);
  // The bad open names the system's reason (its words differ by system);
  // no "Opened COM" line follows an open that failed.
  const auto lines = LogStore().Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Selected COM /dev/vorn-missing");
  EXPECT_EQ(lines[1].rfind("! Bad open COM /dev/vorn-missing: ", 0), 0u) << lines[1];
  const std::string reason = lines[1].substr(std::string("! Bad open COM /dev/vorn-missing: ").size());
  EXPECT_FALSE(reason.empty());
  Click(ui->BitDalej);
  // The program's own message, then the system's reason (marked as the
  // system's) and what to do, in the window's language.
  EXPECT_EQ(messages.back(), QString::fromUtf8("    Błąd otwarcia portu /dev/vorn-missing !    \n\nsystem: „") +
                                 QString::fromStdString(reason) + QString::fromUtf8("”") +
                                 QString::fromUtf8("\nNie ma takiego portu: sprawdź, czy adapter jest podłączony, i "
                                                   "wybierz port z listy."));
  QTest::keyClicks(ui->portField(), "x");  // typed into the field: no entry chosen
  Click(ui->BitDalej);
  EXPECT_EQ(messages.back(), QString::fromUtf8("    Nie wybrano portu COM !   "));

  Click(ui->BitBreak);
  EXPECT_EQ(form->currentStep(), 5_step);
  ui->BitWstecz->click();
  EXPECT_EQ(form->currentStep(), 4_step);
  form->showStep(27_step);
  Click(ui->BitDalej);
  EXPECT_EQ(form->currentStep(), 27_step);
  form->showStep(30_step);
  Click(ui->BitDalej);
  EXPECT_EQ(form->currentStep(), 31_step);
  EXPECT_FALSE(ui->BitDalej->isEnabled());
}

TEST_F(Window, PortListIsSortedAsTextAndPreselectsIgnoringCase) {
  for (const char* port : {"COM2", "COM10", "com3", "COM2"}) form->addExtraPort(port);
  form->presetPort("COM3");
  form->showStep(5_step);
  QStringList entries;
  for (int i = 0; i < ui->ComboBox1->count(); ++i) entries << ui->ComboBox1->itemText(i);
  EXPECT_EQ(entries.count("COM2"), 2);  // the entries as the system gives them
  const int com10 = static_cast<int>(entries.indexOf("COM10")), com2 = static_cast<int>(entries.indexOf("COM2"));
  ASSERT_GE(com10, 0);
  EXPECT_LT(com10, com2);
  EXPECT_EQ(ui->ComboBox1->currentText(), "com3");
  EXPECT_EQ(TForm1Probe::port(*form), "COM3");  // a preselection is no choice: no test open
  EXPECT_EQ(TForm1Probe::portOk(*form), 0);
  EXPECT_EQ(LogStore().Count(), 0u);
}

TEST_F(Window, TheClockStartsOnceForCodes16To18) {
  form->showStep(16_step);
  const QDateTime started = TForm1Probe::clockStarted(*form);
  QTest::qWait(20);
  form->showStep(17_step);
  form->showStep(18_step);
  EXPECT_EQ(TForm1Probe::clockStarted(*form), started);
  EXPECT_TRUE(ui->Timer1->isActive());
  form->showStep(27_step);
  EXPECT_FALSE(ui->Timer1->isActive());
}

TEST_F(Window, ClosingIsRefusedWhileProgramming) {
  form->showStep(18_step);
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  // Step 9 does not count as programming, so the same window now accepts the close.
  form->showStep(9_step);
  EXPECT_TRUE(form->close());
}

TEST_F(Window, BreakDuringTheSequenceAsksFirst) {
  form->showStep(5_step);
  form->showStep(6_step);  // Break is offered from this page on
  form->showStep(18_step);
  answer = false;
  Click(ui->BitBreak);
  EXPECT_EQ(form->currentStep(), 18_step);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_EQ(questions[0], QString::fromUtf8("Czy napewno przerwać proces programowania ?\nPrzerwanie programowania "
                                            "spowoduje, że urządzenie nie będzie działać !"));
  EXPECT_FALSE(defaults[0]);  // No is the default
  answer = true;
  Click(ui->BitBreak);
  EXPECT_EQ(form->currentStep(), 1_step);
  EXPECT_EQ(ui->Pcmd5_MemCLR->color(), kYellow);
  EXPECT_EQ(ui->BitBreak->text(), QString::fromUtf8("&Powrót"));
  Click(ui->BitBreak);
  EXPECT_EQ(form->currentStep(), 5_step);
}

namespace {

// Pixels of the button as it is drawn in the colour.
int PixelsIn(QWidget* button, const QColor& colour) {
  // grab draws the button as the style would, disabled look included, so this sees what the
  // palette alone cannot tell. The comparison is exact: blended pixels at the edges of letters are
  // not counted.
  const QImage image = button->grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

}  // namespace

// Only a button that can be pressed flashes; a disabled one looks disabled,
// also when it was lit the moment it was disabled.
TEST_F(Window, OnlyAnEnabledButtonBlinks) {
  form->showStep(5_step);
  ASSERT_TRUE(ui->BitDalej->isEnabled());
  TForm1Probe::blinkTick(*form);
  EXPECT_EQ(ui->BitDalej->palette().color(QPalette::Active, QPalette::ButtonText), kLime);
  EXPECT_TRUE(ui->BitDalej->font().bold());
  EXPECT_GT(PixelsIn(ui->BitDalej, kLime), 0);
  TForm1Probe::blinkTick(*form);
  EXPECT_EQ(ui->BitDalej->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
  EXPECT_FALSE(ui->BitDalej->font().bold());
  for (int code : {1, 2, 24, 27, 31}) {
    form->showStep(5_step);
    TForm1Probe::blinkTick(*form);  // lit
    if (!ui->BitDalej->font().bold()) TForm1Probe::blinkTick(*form);
    form->showStep(static_cast<TStepCode>(code));
    ASSERT_FALSE(ui->BitDalej->isEnabled()) << code;
    for (int tick = 0; tick < 3; ++tick) {
      EXPECT_FALSE(ui->BitDalej->font().bold()) << code << " tick " << tick;
      EXPECT_EQ(PixelsIn(ui->BitDalej, kLime), 0) << code << " tick " << tick;
      TForm1Probe::blinkTick(*form);
    }
  }
  // After an error Break flashes red while it can be pressed.
  form->showStep(6_step);  // Break enabled, reading "Powrót"
  form->showStep(2_step);
  TForm1Probe::blinkTick(*form);
  EXPECT_EQ(ui->BitBreak->palette().color(QPalette::Active, QPalette::ButtonText), kRed);
  EXPECT_GT(PixelsIn(ui->BitBreak, kRed), 0);
  Click(ui->BitBreak);
  EXPECT_EQ(ui->BitBreak->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
}

TEST_F(Window, HiddenGestureOpensTheLog) {
  struct Case {
    std::vector<std::string> events;
    bool shown;
  };
  const Case cases[] = {
      {{"1", "2", "alt-right"}, true},  {{"1", "2", "2", "alt-right"}, false},
      {{"2", "1", "alt-right"}, false}, {{"1", "2", "left", "alt-right"}, false},
      {{"1", "2", "right"}, false},     {{"1", "2", "1", "2", "alt-right"}, true},
  };
  for (const Case& c : cases) {
    log->hide();
    // A press on the port panel that is no gesture: each case starts afresh.
    QTest::mouseClick(ui->PcmdCom, Qt::LeftButton);
    for (const std::string& e : c.events) {
      if (e == "1") DoubleClick(ui->Pcmd1);
      if (e == "2") DoubleClick(ui->Pcmd2);
      if (e == "alt-right") QTest::mouseClick(ui->PcmdCom, Qt::RightButton, Qt::AltModifier);
      if (e == "right") QTest::mouseClick(ui->PcmdCom, Qt::RightButton, Qt::NoModifier);
      if (e == "left") QTest::mouseClick(ui->PcmdCom, Qt::LeftButton, Qt::AltModifier);
    }
    EXPECT_EQ(log->isVisible(), c.shown) << c.events.size();
  }
}

TEST_F(Window, SavingTheLog) {
  const fs::path file = fs::path(ProgramDir()) / "logVorn.txt";
  AddLog("RX:01 02 ");
  AddLog("Selected COM ttyS0");
  fs::remove(file);
  Click(ui->ButLog);
  // Under a line with the moment of the save (ISO 8601 with the offset).
  const std::string first = ReadFile(file);
  const std::string heading = first.substr(0, first.find("\r\n"));
  EXPECT_EQ(heading.rfind("--- 20", 0), 0u) << heading;
  EXPECT_EQ(heading.size(), std::string("--- 2026-12-15T01:50:00+00:00 ---").size()) << heading;
  EXPECT_EQ(first.substr(heading.size()), "\r\nRX:01 02 \r\nSelected COM ttyS0\r\n");
  EXPECT_EQ(LogStore().Count(), 0u);
  ASSERT_EQ(messages.size(), 1);  // the operator is told where the file is
  EXPECT_EQ(messages[0], QString::fromUtf8("Dziennik zapisano w pliku:\n") + QString::fromStdString(file.string()));
  // Nothing collected since: the saved file stays as it is, and the operator is told so.
  Click(ui->ButLog);
  EXPECT_EQ(ReadFile(file), first);
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].startsWith(QString::fromUtf8("Dziennik jest pusty"))) << messages[1].toStdString();
  EXPECT_TRUE(messages[1].contains(QString::fromStdString(file.string()))) << messages[1].toStdString();
  // A later save is added: nothing saved before is lost.
  AddLog("TX:03");
  Click(ui->ButLog);
  const std::string both = ReadFile(file);
  EXPECT_EQ(both.rfind(first, 0), 0u);
  EXPECT_EQ(both.substr(both.size() - 7), "TX:03\r\n");
  EXPECT_EQ(both.substr(first.size(), 4), "--- ");
  messages.removeLast();
  fs::remove(file);
  fs::create_directory(file);  // the file cannot be written: every line stays
  AddLog("kept");
  Click(ui->ButLog);
  ASSERT_EQ(messages.size(), 3);
  // In the window's language: the file, the system's words, that nothing
  // is lost and what to do; not the log store's English.
  EXPECT_TRUE(messages[2].startsWith(QString::fromUtf8("Nie udało się zapisać dziennika w pliku:\n%1\n\nPowód: ")
                                         .arg(QString::fromStdString(file.string()))))
      << messages[2].toStdString();
  EXPECT_TRUE(
      messages[2].contains(QString::fromUtf8("Zebrane wiersze zostały zachowane.\nWskazówka: Sprawdź, czy folder")))
      << messages[2].toStdString();
  EXPECT_FALSE(messages[2].contains("Cannot")) << messages[2].toStdString();
  EXPECT_EQ(LogStore().Lines(), std::vector<std::string>{"kept"});
  fs::remove(file);

  log->show();
  AddLog("shown");
  log->syncLog();
  EXPECT_TRUE(log->Memo1->toPlainText().contains("shown"));
  log->Button1Click();
  EXPECT_EQ(LogStore().Count(), 0u);
  EXPECT_TRUE(log->Memo1->toPlainText().isEmpty());
  // Esc closes the log window, the log itself kept.
  AddLog("kept too");
  QTest::keyClick(log->Memo1, Qt::Key_Escape);
  EXPECT_FALSE(log->isVisible());
  EXPECT_EQ(LogStore().Lines(), std::vector<std::string>{"kept too"});
}

TEST_F(Window, AboutBoxIsSingleAndShowsThePackage) {
  Click(ui->ButInfo);
  ASSERT_NE(FAbout, nullptr);
  TFAbout* first = FAbout;
  Click(ui->ButInfo);
  EXPECT_EQ(FAbout, first);
  ASSERT_EQ(first->ListBox1->count(), 2);
  EXPECT_EQ(first->ListBox1->item(0)->text(), "Firmware v.1.05  12.12.2025 (Memory)");
  EXPECT_EQ(first->ListBox1->item(1)->text(), "Loader   v.1.02d PL");
  for (int i = 0; i < first->ListBox1->count(); ++i)
    EXPECT_EQ(first->ListBox1->visualItemRect(first->ListBox1->item(i)).height(), 13);
  QTest::mouseClick(first->ListBox1->viewport(), Qt::RightButton);
  ASSERT_TRUE(WaitFor([] { return FAbout == nullptr; }, 2000));  // destroyed, the reference cleared
  Click(ui->ButInfo);
  EXPECT_NE(FAbout, nullptr);
  FAbout->close();
  WaitFor([] { return FAbout == nullptr; }, 2000);

  EXPECT_EQ(StampDateText("86399"), "01.01.1970");
  EXPECT_EQ(StampDateText("86400"), "02.01.1970");
  EXPECT_EQ(StampDateText(""), "01.01.1970");
  EXPECT_EQ(StampDateText("abc"), "01.01.1970");
}

TEST(CommandLine, Options) {
  const fs::path file = fs::temp_directory_path() / ("vorn_p_" + std::to_string(::getpid()));
  std::ofstream(file) << "x";
  const std::string f = file.string();
  struct Case {
    std::vector<std::string> args;
    std::string package, port;
  };
  const Case cases[] = {
      {{}, "", ""},
      {{"p=" + f}, f, ""},
      {{"P="}, "", ""},
      {{"P=" + f, "P=/nonexistent/x"}, f, ""},
      {{"P=" + fs::temp_directory_path().string()}, "", ""},
      {{"C=3"}, "", PortForNumber("3")},
      {{"c=05"}, "", PortForNumber("05")},
      {{"C=0"}, "", ""},
      {{"C=-1"}, "", ""},
      {{"C=ab"}, "", ""},
      {{"C="}, "", ""},
      {{"C=2", "C=x"}, "", PortForNumber("2")},
      {{"X", "P", "--add-port", "/dev/pts/7"}, "", "/dev/pts/7"},
  };
  for (const Case& c : cases) {
    const TCommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.PackageFile, c.package);
    EXPECT_EQ(line.Port, c.port);
  }
  // An empty K= (a shortcut's unset variable) still says a key is meant:
  // the package is then refused, never written unchecked.
  EXPECT_EQ(ParseCommandLine({"K=", "k=" + f}).TrustedKeys, (std::vector<std::string>{"", f}));
  fs::remove(file);
}

// The program's own options: a word each, the value the next word; one
// with its value missing, or written in another case, is passed over.
TEST(CommandLine, TheProgramsOwnOptions) {
  struct Case {
    std::vector<std::string> args;
    bool demo, fast;
    std::vector<std::string> added;
    std::string port, language, screenshot;
  };
  const Case cases[] = {
      {{"--demo"}, true, false, {}, "", "", ""},
      {{"--fast-demo", "--demo"}, true, true, {}, "", "", ""},
      {{"--lang", "en", "--screenshot", "s.png"}, false, false, {}, "", "en", "s.png"},
      {{"--add-port", "a", "--add-port", "P=b"}, false, false, {"a", "P=b"}, "P=b", "", ""},
      {{"--add-port", "a", "C=1"}, false, false, {"a"}, PortForNumber("1"), "", ""},
      {{"--ADD-PORT", "a", "--Demo"}, false, false, {}, "", "", ""},
      {{"--screenshot", "s.png", "--add-port"}, false, false, {}, "", "", "s.png"},
      {{"--lang"}, false, false, {}, "", "", ""},
  };
  for (const Case& c : cases) {
    const TCommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.Demo, c.demo) << c.args.front();
    EXPECT_EQ(line.DemoFast, c.fast) << c.args.front();
    EXPECT_EQ(line.AddPorts, c.added) << c.args.front();
    EXPECT_EQ(line.Port, c.port) << c.args.front();
    EXPECT_EQ(line.Language, c.language) << c.args.front();
    EXPECT_EQ(line.Screenshot, c.screenshot) << c.args.front();
  }
}

// The usage shows every way to start the program, the bench's among them,
// each form going on under its first item in either language.
TEST(CommandLine, UsageFromTheOptions) {
  for (const char* language : {"en", "pl"}) {
    ASSERT_TRUE(InstallLanguage(language));
    std::ostringstream out;
    PrintWindowUsage(out);
    const std::string text = out.str();
    const std::string head = language == std::string("en") ? "usage:" : "użycie:";
    EXPECT_EQ(text.rfind(head + " vornflash [P=package.bin] [K=key.pub]... [C=n] [--add-port PATH ...]", 0), 0u)
        << text;
    const std::string more(TextWidth(head), ' ');
    EXPECT_NE(text.find("\n" + more + " vornflash --bench [--port DEVICE]... [--package FILE]"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\n" + more + " vornflash --help | --version | --bench --help\n"), std::string::npos) << text;
    // The forms, each going on under its first item, then what the
    // window is.
    const std::string under(TextWidth(head + " vornflash "), ' ');
    std::istringstream lines(text);
    std::string line;
    std::size_t forms = 0;
    while (std::getline(lines, line)) {
      if (line.rfind(head + " vornflash ", 0) == 0 || line.rfind(more + " vornflash ", 0) == 0)
        ++forms;
      else if (line.rfind(under + "[", 0) != 0)
        break;
    }
    EXPECT_EQ(forms, 3u) << text;
    EXPECT_EQ(line, Tr("Window", "Kreator, który zapisuje program (firmware) do modułu VORN przez łącze szeregowe."))
        << text;
    // An option a line, one that another's help tells of without a line.
    const std::string key = head == "usage:" ? "trusts this minisign public key" : "ufa temu kluczowi publicznemu";
    EXPECT_NE(text.find("\n  K=FILE   " + key), std::string::npos) << text;
    EXPECT_EQ(text.find("\n  --fast-demo"), std::string::npos) << text;
  }
  InstallPolishTranslation(*QCoreApplication::instance());  // the other suites expect Polish
}

TEST(StartUp, RefusedPackageEndsTheProgram) {
  const fs::path file = fs::temp_directory_path() / ("vorn_bad_" + std::to_string(::getpid()));
  std::ofstream(file) << std::string(70, 'x');
  // The constructor itself reads the package and returns even when it refuses it; the caller
  // learns of the refusal from started(). Without a package the form starts.
  TForm1 bad({"P=" + file.string()});
  EXPECT_FALSE(bad.started());
  TForm1 good({});
  EXPECT_TRUE(good.started());
  fs::remove(file);
}
