// What a technician meets in the field: a preset port, the log's place, the
// port field's long names, the package named on the command line, Polish
// standard buttons, and why a run failed. Linux: pseudo-terminals and the
// simulator.
#include "FailureWords.h"
#include <cstdlib>

#include "WindowFixture.h"

#include <unistd.h>

#include <QAbstractItemView>
#include <QMessageBox>
#include <QPushButton>
#include <atomic>

#include "Pty.h"
#include "RcDane.h"
#include "SimDevice.h"
#include "SimProcess.h"

namespace {

std::string WritePackage(const fs::path& dir) {
  TBytes image(6000);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7);
  const TBytes pkg = BuildPackage({"1.09", "1767225600", "4", 0x100, 40, 3}, image);
  const std::string path = (dir / "pkg.bin").string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(pkg.data()), static_cast<std::streamsize>(pkg.size()));
  return path;
}

class WindowField : public ::testing::Test {
 protected:
  void SetUp() override {
    LogStore().Clear();
    dir = fs::temp_directory_path() / ("vorn_field_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    package = WritePackage(dir);
  }
  void TearDown() override {
    sim.Stop();
    fs::remove_all(dir);
  }
  std::string startSim(std::vector<std::string> args) {
    args.insert(args.end(), {"--expect-package", package, "--json", (dir / "sim.json").string()});
    std::string error;
    const std::string port = sim.Start(args, error, VORNSIM_PATH);
    EXPECT_FALSE(port.empty()) << error;
    return port;
  }
  fs::path dir;
  std::string package;
  TSimProcess sim;
};

}  // namespace

TEST_F(WindowField, APresetPortIsTestedOnceWhenThePortStepIsFirstShown) {
  testsupport::PtyPair pty;
  struct Case {
    std::vector<std::string> args;
    std::string port;
    std::uint8_t ok;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {{"--add-port", pty.slavePath()},
       pty.slavePath(),
       1,
       {"Selected COM " + pty.slavePath(), "Opened COM " + pty.slavePath()}},
      {{"--add-port", "/dev/vorn-missing"},
       "/dev/vorn-missing",
       0,
       {"Selected COM /dev/vorn-missing", "! Bad open COM /dev/vorn-missing: No such file or directory"}},
      {{}, "", 0, {}},
  };
  for (const Case& c : cases) {
    LogStore().Clear();
    TWindowUnderTest w(c.args);
    w.form.show();
    w.clickNext();
    w.clickNext();
    // Start-up says which package it writes; it and the first pages open nothing.
    ASSERT_EQ(LogStore().Count(), 1u) << c.port;
    EXPECT_EQ(LogStore().Lines().front().rfind("package: built-in, ", 0), 0u);
    LogStore().Clear();
    w.clickNext();
    ASSERT_EQ(w.form.currentStep(), 8_step);
    EXPECT_EQ(TForm1Probe::port(w.form), c.port);
    EXPECT_EQ(TForm1Probe::portOk(w.form), c.ok) << c.port;
    EXPECT_EQ(LogStore().Lines(), c.log);
    EXPECT_FALSE(w.run.portOpen());
    Click(w.ui.BitBreak);  // back to 5 and on to 8 again: no second test
    w.clickNext();
    w.clickNext();
    EXPECT_EQ(LogStore().Lines(), c.log);
    if (c.ok == 0 && !c.port.empty()) {
      w.clickNext();
      EXPECT_TRUE(w.messages.back().startsWith(
          QString::fromUtf8("    Błąd otwarcia portu %1 !    \n\n").arg(QString::fromStdString(c.port))))
          << w.messages.back().toStdString();
      EXPECT_EQ(w.form.currentStep(), 8_step);
    }
  }
}

// The demonstration as an operator meets it: the module's port preset, and
// "Dalej" alone from the first page on.
TEST_F(WindowField, OnlyNextFromTheStartProgramsAPresetModule) {
  const std::string port = startSim({});
  TSimulatedModule inProgram;
  inProgram.serveAs("sim:field");
  struct Case {
    std::vector<std::string> args;
    const char* what;
  };
  const Case cases[] = {{{"P=" + package, "--add-port", port}, "vornsim"},
                        {{"P=" + package, "--add-port", "sim:field"}, "the program's own simulated module"}};
  for (const Case& c : cases) {
    TWindowUnderTest w(c.args);
    w.form.show();
    for (int i = 0; i < 4; ++i) w.clickNext();
    EXPECT_TRUE(w.messages.isEmpty()) << c.what << ": " << w.messages.join(" | ").toStdString();
    ASSERT_TRUE(WaitFor([&] { return w.form.currentStep() == 30_step || w.form.currentStep() == 2_step; }))
        << c.what << " " << int(Value(w.form.currentStep()));
    EXPECT_EQ(w.form.currentStep(), 30_step) << c.what << ": " << w.run.failureReason();
    EXPECT_EQ(w.questions.size(), 1) << c.what;
    EXPECT_EQ(w.ui.Pcmd5_ProgLn->caption(), "Zapis programu wykonano 100%") << c.what;
  }
  sim.Stop();
  const std::string summary = ReadFile(dir / "sim.json");
  EXPECT_NE(summary.find("\"image_equals_package\": true"), std::string::npos) << summary;
  EXPECT_EQ(inProgram.stats().RecordsAccepted, static_cast<int>(LDaneList.size()));
}

// The demonstration in the window: a real run's 80 s and more in about 20,
// the erase gauge visibly filling; the port of the demonstration alone
// runs on its faster clock.
TEST_F(WindowField, TheDemoShowsARunAtAWatchersPace) {
  TSimulatedModule module(DemoModule(false));
  module.serveAs("sim:paced");
  TWindowUnderTest w({"--add-port", "sim:paced"});
  w.form.setPaceOf("sim:paced", kDemoPace);
  w.form.show();
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 4; ++i) w.clickNext();
  int erased = 0;  // the furthest the erase gauge went while erasing
  ASSERT_TRUE(WaitFor(
      [&] {
        if (w.form.currentStep() == 18_step) erased = std::max(erased, w.ui.Gauge1->value());
        return w.form.currentStep() == 30_step || w.form.currentStep() == 2_step;
      },
      40000));
  const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
  EXPECT_EQ(w.form.currentStep(), 30_step) << w.run.failureReason();
  EXPECT_GE(seconds, 15.0);
  EXPECT_LE(seconds, 30.0);
  EXPECT_GE(erased, w.ui.Gauge1->maximum() / 10);
  EXPECT_EQ(module.stats().RecordsAccepted, static_cast<int>(LDaneList.size()));
}

// An adapter whose latency timer holds the module's answers back: the
// window says so beside its clock once the run has started, with where the
// timer is lowered in full in its tooltip; behind no adapter it says nothing.
TEST_F(WindowField, ASlowAdapterIsAdvisedBesideTheClock) {
  for (const std::uint32_t latencyMs : {16u, 0u}) {
    TModuleSimOptions options;
    options.AdapterLatencyMs = latencyMs;
    TSimulatedModule module(options);
    module.serveAs("sim:adapter");
    TWindowUnderTest w({"P=" + package, "--add-port", "sim:adapter"});
    w.form.show();
    for (int i = 0; i < 4; ++i) w.clickNext();
    ASSERT_TRUE(WaitFor([&] { return w.form.currentStep() == 30_step || w.form.currentStep() == 2_step; }));
    EXPECT_EQ(w.form.currentStep(), 30_step) << latencyMs << " ms: " << w.run.failureReason();
    const QString advice = w.ui.StatusAdvice->toolTip();
    if (latencyMs == 0) {
      EXPECT_TRUE(advice.isEmpty()) << advice.toStdString();
      EXPECT_TRUE(w.ui.StatusAdvice->text().isEmpty());
    } else {
      EXPECT_TRUE(advice.startsWith(QString::fromUtf8("Wskazówka: Adapter USB portu sim:adapter")))
          << advice.toStdString();
      EXPECT_TRUE(advice.contains("16 ms")) << advice.toStdString();
      EXPECT_FALSE(w.ui.StatusAdvice->text().isEmpty());
    }
  }
}

// A run that ends in an error says why: on the panel that turned red, in the
// status bar once the clock has stopped, and in the log.
// The window's log says, as the command line's does, which package it
// writes (the built-in one too: its version and SHA-256) and how the run
// ended.
TEST_F(WindowField, TheLogSaysWhichPackageItWritesAndHowTheRunEnded) {
  TSimulatedModule inProgram;
  inProgram.serveAs("sim:log");
  LogStore().Clear();
  TWindowUnderTest w({"--add-port", "sim:log"});
  w.form.show();
  for (int i = 0; i < 4; ++i) w.clickNext();
  ASSERT_TRUE(WaitFor([&] { return w.form.currentStep() == 30_step || w.form.currentStep() == 2_step; }));
  EXPECT_EQ(w.form.currentStep(), 30_step) << w.run.failureReason();
  const auto lines = LogStore().Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("package: built-in, version " + BuiltinPackageVersion() + ", stamp ", 0), 0u)
      << lines.front();
  EXPECT_NE(lines.front().find(", SHA-256 " + LoadedPackage().Sha256), std::string::npos) << lines.front();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "result: programmed"), 1);
}

TEST_F(WindowField, EveryErrorEndShowsItsReason) {
  struct Case {
    std::vector<std::string> simArgs;
    bool stopSimWhileWriting;
    const char* panel;  // the panel that turns red
    std::string reasonBegins;
  };
  const Case cases[] = {
      {{"--no-module"}, false, "Pcmd5_Ident", "no module answered at any address"},
      {{"--wrong-answer", "ones", "--wrong-answer-every", "1", "--erase-ms", "300"},
       false,
       "Pcmd5_ProgLn",
       "record 1 of "},
      {{"--line-rate", "--erase-ms", "300"}, true, "Pcmd5_ProgLn", "the adapter was pulled or the port vanished"},
  };
  for (const Case& c : cases) {
    LogStore().Clear();
    const std::string port = startSim(c.simArgs);
    TWindowUnderTest w({"P=" + package, "--add-port", port});
    // The protocol's limits run on a clock of the test's: it moves 200 ms
    // every 5 ms at most, 40 times as fast as the module's own time.
    std::atomic<std::uint32_t> ticks{1};
    w.run.setTickSource([&ticks] { return ticks.load(); });
    w.form.show();
    for (int i = 0; i < 4; ++i) w.clickNext();
    bool stopped = false;
    QElapsedTimer limit;
    limit.start();
    while (w.form.currentStep() != 2_step && limit.elapsed() < 60000) {
      if (c.stopSimWhileWriting && !stopped && w.form.currentStep() == 24_step && w.run.percent() > 2) {
        sim.Stop();
        stopped = true;
      }
      ticks += 200;
      QTest::qWait(5);
    }
    ASSERT_EQ(w.form.currentStep(), 2_step) << c.reasonBegins;
    w.run.waitForWorker();
    const std::string reason = w.run.failureReason();
    EXPECT_EQ(reason.rfind(c.reasonBegins, 0), 0u) << reason;
    // The window words the engine's facts in its own language (Polish
    // here); the log keeps its English account.
    const QString text = QString::fromStdString(FailureText(w.run.failure()));
    EXPECT_FALSE(text.isEmpty());
    EXPECT_NE(text.toStdString(), reason);
    TStepPanel* red = Named<TStepPanel>(w.form, c.panel);
    EXPECT_EQ(red->color(), kRed) << reason;
    // The reason, then what to do next.
    const QString advised = text + "\n" + QString::fromStdString(HintPrefix() + FailureHint(w.run.failure()));
    EXPECT_FALSE(FailureHint(w.run.failure()).empty());
    EXPECT_EQ(red->toolTip(), advised);
    EXPECT_FALSE(w.ui.Timer1->isActive());
    EXPECT_EQ(w.ui.StatusPanel1->toolTip(), advised);
    const QString shown = w.ui.StatusPanel1->text();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(text.startsWith(shown.chopped(1)) || shown == text) << shown.toStdString();
    const auto lines = LogStore().Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "doStep(): " + reason), lines.end()) << reason;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "result: error: " + reason), lines.end()) << reason;
    Click(w.ui.BitBreak);  // the reset takes the reason away with the red panel
    EXPECT_TRUE(red->toolTip().isEmpty());
    EXPECT_TRUE(w.ui.StatusPanel1->text().isEmpty());
    sim.Stop();
  }
}

TEST_F(WindowField, APackageNameThatNamesNoFileIsToldOnce) {
  struct Case {
    std::vector<std::string> args;
    std::string told;  // empty: nothing to tell
  };
  const std::string missing = (dir / "pakiet-1.09.bin").string();
  const Case cases[] = {
      {{"P=" + missing}, missing},
      {{"P=" + dir.string()}, dir.string()},
      {{"P=" + missing, "P=" + package}, ""},
      {{"P="}, ""},
  };
  for (const Case& c : cases) {
    TWindowUnderTest w(c.args);
    ASSERT_TRUE(w.form.started());
    w.form.show();
    QTest::qWait(50);
    // A reset and a new showing tell nothing again.
    Click(w.ui.BitDalej);
    Click(w.ui.BitDalej);
    Click(w.ui.BitBreak);
    ASSERT_EQ(w.form.currentStep(), 5_step);
    w.form.hide();
    w.form.show();
    QTest::qWait(50);
    if (c.told.empty()) {
      EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join(" | ").toStdString();
      continue;
    }
    ASSERT_EQ(w.messages.size(), 1) << c.told;
    EXPECT_EQ(w.messages[0],
              QString::fromUtf8("Nie znaleziono pliku pakietu:\n%1\n\nUżywany jest pakiet wbudowany v.%2")
                  .arg(QString::fromStdString(c.told), QString::fromStdString(BuiltinPackageVersion())));
    EXPECT_EQ(FirmWare.getInfo().Source, 1);  // the built-in package is written
  }
}

// Under K= the window writes a package file only with a signature the
// trusted key made: an unsigned one ends the program as a damaged one does,
// with the reason; a signed one runs; the built-in package needs none.
TEST_F(WindowField, UnderATrustedKeyOnlyASignedPackageIsWritten) {
  const std::string key = (dir / "maker").string();
  const std::string make = "minisign -G -W -p " + key + ".pub -s " + key + ".key >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0) << "minisign (scripts/deps.sh tests installs it)";
  {
    TWindowUnderTest w({"P=" + package, "K=" + key + ".pub"});
    EXPECT_FALSE(w.form.started());
    const std::string told = w.form.refusedPackageText().toStdString();
    EXPECT_NE(told.find(package), std::string::npos) << told;
    EXPECT_NE(told.find("brak podpisu " + package + ".minisig"), std::string::npos) << told;
  }
  const std::string sign = "minisign -S -s " + key + ".key -m " + package + " >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(std::system(sign.c_str()), 0);
  for (const std::string& written : {package, std::string()}) {
    TWindowUnderTest w({"P=" + written, "K=" + key + ".pub"});
    EXPECT_TRUE(w.form.started()) << written << ": " << w.form.refusedPackageText().toStdString();
  }
}

TEST_F(WindowField, ARefusedPackageIsNamedWithItsReason) {
  const std::string bad = (dir / "zły.bin").string();
  std::ofstream(bad) << std::string(70, 'x');
  TForm1 form({"P=" + bad});
  EXPECT_FALSE(form.started());
  // The reason in the window's language, not the log's English.
  EXPECT_EQ(form.refusedPackageText().toStdString(),
            "Wskazany plik nie jest prawidłowym plikiem\n\n" + bad + "\nbajt kontrolny nagłówka jest błędny");
}

TEST_F(WindowField, StandardButtonsArePolish) {
  QMessageBox box(QMessageBox::Information, "Uwaga", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  const auto text = [&](QMessageBox::StandardButton b) { return box.button(b)->text().remove('&'); };
  EXPECT_EQ(text(QMessageBox::Yes), "Tak");
  EXPECT_EQ(text(QMessageBox::No), "Nie");
  EXPECT_EQ(text(QMessageBox::Cancel), "Anuluj");
}

TEST_F(WindowField, ThePortFieldShowsLongNamesWholeAndKeepsItsSize) {
  const QString longName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  TWindowUnderTest w({"--add-port", longName.toStdString()});
  w.form.addExtraPort("/dev/ttyS0");
  w.form.show();
  w.form.showStep(5_step);
  w.form.showStep(8_step);
  EXPECT_EQ(w.ui.ComboBox1->size(), QSize(70, 21));
  EXPECT_EQ(w.ui.ComboBox1->currentText(), longName);
  EXPECT_EQ(w.ui.ComboBox1->toolTip(), longName);
  w.ui.ComboBox1->showPopup();
  QAbstractItemView* list = w.ui.ComboBox1->view();
  ASSERT_TRUE(WaitFor([&] { return list->isVisible(); }, 2000));
  const int index = w.ui.ComboBox1->findText(longName);
  const int textWidth = QFontMetrics(list->font()).horizontalAdvance(longName);
  EXPECT_GE(list->visualRect(list->model()->index(index, 0)).width(), textWidth);
  EXPECT_GE(list->viewport()->width(), textWidth);
  w.ui.ComboBox1->hidePopup();
  const int other = w.ui.ComboBox1->findText("/dev/ttyS0");
  w.ui.ComboBox1->setCurrentIndex(other);  // the operator picks the other entry
  Choose(w.ui.ComboBox1, other);
  EXPECT_EQ(w.ui.ComboBox1->toolTip(), "/dev/ttyS0");
}

TEST_F(WindowField, CtrlShiftLOpensTheLogWindowAtEveryStep) {
  TWindowUnderTest w({});
  w.form.show();
  for (int code : {4, 8, 18, 2, 30}) {
    w.log.hide();
    w.form.showStep(static_cast<TStepCode>(code));
    QApplication::setActiveWindow(&w.form);
    QTest::keyClick(&w.form, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w.log.isVisible()) << code;
  }
  w.log.hide();
  QTest::keyClick(&w.form, Qt::Key_L, Qt::ControlModifier);  // not without Shift
  EXPECT_FALSE(w.log.isVisible());
}
