// How the window tells the end of a run and what it does while it waits
// and writes, under a window manager: the outcome whole where the picture
// was, a port that fails when the run is to start, the address the scan
// asks, the time left.
#include <unistd.h>

#include <QRegularExpression>
#include <atomic>

#include "FailureWords.h"
#include "OutcomeWords.h"
#include "PackageBuilder.h"
#include "ProgressWords.h"
#include "Pty.h"
#include "SimDevice.h"
#include "SimProcess.h"
#include "Translation.h"
#include "WmHelpers.h"
#include "Words.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A test's clock starts where a system's has long been running: a step's
// first frame goes once its resend interval has passed since tick 0.
constexpr std::uint32_t kTicksStart = 1000000;

QString Whole(const TOutcomeWords& w) { return Q(w.what + "\n" + w.module + "\n" + w.next); }

// The outcome stands whole where the picture was: shown, the picture
// hidden, every line inside the area (nothing to hover for), and a screen
// reader reads it as one text.
void ExpectOutcomeShownWhole(const TForm1& form, const QString& whole) {
  const TFormParts ui(form);
  EXPECT_EQ(form.outcomeText(), whole);
  EXPECT_TRUE(ui.RunOutcome->isVisible());
  EXPECT_FALSE(ui.Image1->isVisible());
  EXPECT_EQ(ui.RunOutcome->geometry(), ui.Image1->geometry());
  EXPECT_LE(ui.RunOutcome->heightForWidth(ui.RunOutcome->width()), ui.RunOutcome->height()) << whole.toStdString();
  EXPECT_EQ(ui.RunOutcome->accessibleName(), whole);
  // Every line of it is in what the label draws.
  for (const QString& line : whole.split('\n'))
    EXPECT_TRUE(ui.RunOutcome->text().contains(line.toHtmlEscaped())) << line.toStdString();
}

// The log's end, for a run that stopped where it should not.
std::string LastLogLines() {
  const auto lines = LogStore().Lines();
  std::string text;
  for (std::size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
    text += lines[i].substr(0, 120) + "\n";
  return text;
}

void ExpectPictureBack(const TForm1& form) {
  const TFormParts ui(form);
  EXPECT_TRUE(form.outcomeText().isEmpty());
  EXPECT_FALSE(ui.RunOutcome->isVisible());
  EXPECT_TRUE(ui.Image1->isVisible());
}

}  // namespace

// Every kind of end, in both languages: what happened, what the module has
// now and what to do next; Powrót puts the picture back. A break after the
// erase began says that the module has no program.
TEST(WindowEnds, EveryEndIsToldWholeWhereThePictureWas) {
  enum class TEnd { Programmed, Declined, LoaderRefused, SilentWhileWriting, BrokenBeforeErase, BrokenWhileWriting };
  struct Case {
    TEnd end;
    const char* name;
    TModuleSimOptions module;
  };
  // Erases shorter than the erase frame's resend interval on the test's clock.
  TModuleSimOptions quick, silent, loader, dies, paced;
  quick.EraseMs = 100;
  silent.Present = false;
  loader.LoaderByte = 0x85;
  dies.DieAfterRecords = 3;
  dies.EraseMs = 100;
  paced.LineRate = true;
  paced.EraseMs = 100;
  const Case cases[] = {
      {TEnd::Programmed, "programmed", quick},
      {TEnd::Declined, "declined", quick},
      {TEnd::LoaderRefused, "another boot loader", loader},
      {TEnd::SilentWhileWriting, "silent while writing", dies},
      {TEnd::BrokenBeforeErase, "broken off before the erase", silent},
      {TEnd::BrokenWhileWriting, "broken off while writing", paced},
  };
  for (const char* language : {"pl", "en"}) {
    InstallWindowLanguage(language);
    int n = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(language) + ": " + c.name);
      const std::string port = "sim:end" + std::to_string(++n);
      TSimulatedModule module(c.module);
      module.serveAs(port);
      LogStore().Clear();
      TWindowUnderTest w({"--add-port", port});
      w.answer = c.end != TEnd::Declined;
      // The protocol's limits on the test's clock, moved by the test where
      // a limit must pass.
      std::atomic<std::uint32_t> ticks{kTicksStart};
      w.run.setTickSource([&ticks] { return ticks.load(); });
      w.form.show();
      ASSERT_TRUE(Framed(w.form));
      // The clock moves twice as fast as the wall's: the module's answers
      // and quiet lines come in time, and a limit passes where nothing comes.
      QElapsedTimer wall;
      wall.start();
      const auto until = [&](const std::function<bool()>& done) {
        return WaitFor([&] {
          ticks = static_cast<std::uint32_t>(kTicksStart + 2 * wall.elapsed());
          return done();
        });
      };
      for (int i = 0; i < 4; ++i) w.clickNext();
      TStepCode endsAt = 30_step;
      if (c.end == TEnd::LoaderRefused || c.end == TEnd::SilentWhileWriting) endsAt = 2_step;
      if (c.end == TEnd::BrokenBeforeErase || c.end == TEnd::BrokenWhileWriting) {
        endsAt = 1_step;
        ASSERT_TRUE(until([&] {
          return c.end == TEnd::BrokenBeforeErase ? w.form.currentStep() == 11_step
                                                  : w.form.currentStep() == 24_step && w.run.percent() > 5;
        }));
        Click(w.ui.BitBreak);
      }
      ASSERT_TRUE(until([&] { return w.form.currentStep() == endsAt || w.form.currentStep() == 2_step; }))
          << int(Value(w.form.currentStep())) << "\n"
          << LastLogLines();
      ASSERT_EQ(w.form.currentStep(), endsAt) << w.run.failureReason();
      w.run.waitForWorker();
      QTest::qWait(0);
      std::string result = w.ui.StatusPanel1->toolTip().section('\n', 0, 0).toStdString();
      if (endsAt == 2_step) result = RunResultText(TRunEnd::Error, 0, 0);
      const std::string version = LoadedPackage().Version;
      QString whole;
      switch (c.end) {
        case TEnd::Programmed: whole = Whole(ProgrammedOutcome(result, version, TFailure())); break;
        case TEnd::Declined: whole = Whole(DeclinedOutcome(result, "1.04 17.05.2024")); break;
        case TEnd::LoaderRefused:
        case TEnd::SilentWhileWriting: whole = Whole(ErrorOutcome(result, w.run.failure())); break;
        case TEnd::BrokenBeforeErase: whole = Whole(BrokenOutcome(result, TLeftOnModule::Untouched)); break;
        case TEnd::BrokenWhileWriting: whole = Whole(BrokenOutcome(result, TLeftOnModule::NoProgram)); break;
      }
      ExpectOutcomeShownWhole(w.form, whole);
      // The module's state, as the operator must read it.
      const bool noProgram = c.end == TEnd::SilentWhileWriting || c.end == TEnd::BrokenWhileWriting;
      if (std::string(language) == "pl") {
        const QString state = noProgram                   ? "nie ma teraz programu"
                              : c.end == TEnd::Programmed ? "Moduł ma teraz program w wersji " + Q(version)
                              : c.end == TEnd::Declined   ? "Moduł pozostał bez zmian, z programem 1.04 17.05.2024"
                                                          : "Program modułu nie został naruszony";
        EXPECT_TRUE(w.form.outcomeText().contains(state)) << w.form.outcomeText().toStdString();
        EXPECT_TRUE(w.form.outcomeText().contains("Co dalej: ")) << w.form.outcomeText().toStdString();
      }
      for (int i = 0; i < 3 && w.form.currentStep() != 5_step; ++i) Click(w.ui.BitBreak);
      ASSERT_EQ(w.form.currentStep(), 5_step);
      ExpectPictureBack(w.form);
    }
  }
  InstallPolishTranslation(*QCoreApplication::instance());
}

// A port that passed its test when it was chosen but will not open when
// Next starts the run (the adapter pulled meanwhile): the window says that
// it cannot be opened and why, as a choice does, and the port step stays
// usable; Next tests the port again, and once it opens the run starts with
// the picture back. The window's own boxes, answered from the keyboard.
TEST(WindowEnds, APortThatWillNotOpenAtNextIsSaidAndThePortStepStaysUsable) {
  LogStore().Clear();
  testsupport::PtyPair pty;
  const fs::path link = fs::temp_directory_path() / ("vorn_link_" + std::to_string(::getpid()));
  fs::remove(link);
  fs::create_symlink(pty.slavePath(), link);
  TWizardWindow wizard({"--add-port", link.string()});
  TForm1& form = wizard.form;
  const TFormParts ui(form);
  // No module behind the pseudo-terminal: the run, once it starts, waits on
  // the test's clock.
  wizard.run.setTickSource([] { return kTicksStart; });
  form.show();
  ASSERT_TRUE(ReadyForKeys(form));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PressKeys("Return"));
  ASSERT_TRUE(WaitFor([&] { return form.currentStep() == 8_step; }, 3000));
  ASSERT_EQ(TForm1Probe::portOk(form), 1);  // the preset port opened at its test

  fs::remove(link);  // pulled
  const QString said = QString::fromUtf8("    Błąd otwarcia portu %1 !    \n\n").arg(Q(link.string()));
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt == 0 ? "the run's own open fails" : "Next tests the port again");
    QString text;
    TNextBox box([&](QMessageBox& shown) { text = shown.text(); }, "Return");
    ASSERT_TRUE(PressKeys("Return"));
    ASSERT_TRUE(WaitFor([&] { return box.answered(); }, 10000));
    EXPECT_TRUE(text.startsWith(said)) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Nie ma takiego portu"))) << text.toStdString();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 3000));
    EXPECT_EQ(form.currentStep(), 8_step);
    EXPECT_EQ(ui.PcmdCom->color(), kLime);
    EXPECT_TRUE(ui.BitDalej->isEnabled());
    EXPECT_TRUE(ui.ComboBox1->isEnabled());
    EXPECT_FALSE(wizard.run.portOpen());
  }
  // The same words as the command line's: the system's own set apart.
  EXPECT_TRUE(form.outcomeText().startsWith(
      QString::fromUtf8("Nie można otworzyć portu %1: system: „No such file or directory”").arg(Q(link.string()))))
      << form.outcomeText().toStdString();
  const auto lines = LogStore().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "! Bad open COM " + link.string() + ": No such file or directory"),
            lines.end());

  fs::create_symlink(pty.slavePath(), link);  // plugged in again
  ASSERT_TRUE(ActivateThroughWindowManager(form));
  QString unexpected;
  TNextBox none([&](QMessageBox& shown) { unexpected = shown.text(); }, "Return");
  ASSERT_TRUE(PressKeys("Return"));
  EXPECT_TRUE(WaitFor([&] { return form.currentStep() == 11_step; }, 5000)) << int(Value(form.currentStep()));
  EXPECT_TRUE(unexpected.isEmpty()) << unexpected.toStdString();
  EXPECT_TRUE(wizard.run.portOpen());
  ExpectPictureBack(form);
  wizard.run.waitForWorker();
  fs::remove(link);
}

// While no module answers, the window says which address is asked and the
// clock runs: the program's identification at each of the 16 addresses,
// then the boot loader's; each address keeps its protocol limit (on the
// test's clock).
TEST(WindowEnds, TheScanShowsTheAddressAskedAndTheClockRuns) {
  TModuleSimOptions none;
  none.Present = false;
  TSimulatedModule module(none);
  module.serveAs("sim:nobody");
  TWindowUnderTest w({"--add-port", "sim:nobody"});
  std::atomic<std::uint32_t> ticks{kTicksStart};
  w.run.setTickSource([&ticks] { return ticks.load(); });
  w.form.show();
  ASSERT_TRUE(Framed(w.form));
  for (int i = 0; i < 4; ++i) w.clickNext();
  const QRegularExpression clock("^\\d\\d:\\d\\d:\\d\\d  ");
  for (const bool loader : {false, true}) {
    const std::uint32_t window = StepInfo(loader ? 16_step : 11_step).Timing.LimitMs;
    for (std::uint8_t address = 0; address < kModuleAddresses; ++address) {
      const QString asked = Q(ScanAddressText(address, loader));
      ASSERT_TRUE(WaitFor([&] { return w.ui.StatusPanel1->text().endsWith("  " + asked); }, 5000))
          << asked.toStdString() << " / " << w.ui.StatusPanel1->text().toStdString();
      EXPECT_TRUE(w.ui.Timer1->isActive());
      EXPECT_TRUE(clock.match(w.ui.StatusPanel1->text()).hasMatch()) << w.ui.StatusPanel1->text().toStdString();
      EXPECT_LE(QFontMetrics(w.ui.StatusPanel1->font()).horizontalAdvance(w.ui.StatusPanel1->text()),
                w.ui.StatusPanel1->contentsRect().width());
      // Just short of the address's limit nothing moves on.
      ticks += window - 100;
      QTest::qWait(50);
      EXPECT_TRUE(w.ui.StatusPanel1->text().endsWith(asked)) << asked.toStdString();
      ticks += 200;
    }
  }
  ASSERT_TRUE(WaitFor([&] { return w.form.currentStep() == 2_step; }, 5000));
  EXPECT_EQ(w.run.failure().Kind, TFailureKind::NoModule);
  // The reason stands there now, no address.
  EXPECT_FALSE(w.ui.StatusPanel1->text().contains(Q(ScanAddressText(15, true))));
  // The longest of them fits in English too.
  InstallWindowLanguage("en");
  const QString longest = "00:00:00  " + Q(ScanAddressText(15, true));
  InstallPolishTranslation(*QCoreApplication::instance());
  EXPECT_LE(QFontMetrics(w.ui.StatusPanel1->font()).horizontalAdvance(longest),
            w.ui.StatusPanel1->contentsRect().width())
      << longest.toStdString();
}

// The time left beside the clock, from the pace of the records written so
// far, against what writing really took afterwards, on the simulator at
// the line's pace: within 10 % from the first tenth of the records on.
TEST(WindowEnds, TheTimeLeftFollowsTheRecordsPace) {
  const fs::path dir = fs::temp_directory_path() / ("vorn_pace_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  TBytes image(60000);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 31 + 7);
  const TBytes pkg = BuildPackage({"1.09", "1767225600", "4", 0x100, 252, 5}, image);
  const std::string package = (dir / "pkg.bin").string();
  std::ofstream(package, std::ios::binary)
      .write(reinterpret_cast<const char*>(pkg.data()), static_cast<std::streamsize>(pkg.size()));
  TSimProcess sim;
  std::string error;
  const std::string port = sim.Start({"--line-rate", "--erase-ms", "200"}, error, VORNSIM_PATH);
  ASSERT_FALSE(port.empty()) << error;
  TWindowUnderTest w({"P=" + package, "--add-port", port});
  w.form.show();
  ASSERT_TRUE(Framed(w.form));
  for (int i = 0; i < 4; ++i) w.clickNext();
  struct Sample {
    double at, left;
    int percent;
    QString shown;
  };
  std::vector<Sample> samples;
  QElapsedTimer clock;
  clock.start();
  double writtenAt = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        const auto left = w.form.timeLeft();
        if (left && (samples.empty() || samples.back().left != *left))
          samples.push_back(
              {static_cast<double>(clock.elapsed()) / 1000.0, *left, w.run.percent(), w.ui.StatusPanel1->text()});
        if (w.form.currentStep() == 27_step && writtenAt == 0)
          writtenAt = static_cast<double>(clock.elapsed()) / 1000.0;
        return w.form.currentStep() == 30_step || w.form.currentStep() == 2_step;
      },
      120000));
  ASSERT_EQ(w.form.currentStep(), 30_step) << w.run.failureReason();
  ASSERT_GT(writtenAt, 0);
  const double total = static_cast<double>(LDaneList.size());
  double worst = 0, atTenth = -1;
  int judged = 0;
  for (const Sample& s : samples) {
    const double real = writtenAt - s.at;
    if (s.percent < 10 || real < 1.0) continue;  // the first tenth; under a second the display rounds
    const double off = std::abs(s.left - real) / real;
    worst = std::max(worst, off);
    if (atTenth < 0) atTenth = off;
    ++judged;
    EXPECT_LE(off, 0.10) << "at " << s.percent << " %: " << s.left << " s left estimated, " << real << " s real";
    EXPECT_TRUE(s.shown.endsWith(Q(TimeLeftText(static_cast<std::int64_t>(s.left + 0.5))))) << s.shown.toStdString();
  }
  EXPECT_GT(judged, 20);
  std::printf(
      "time left, %d records written in %.1f s: %d estimates judged, worst %.1f %%, at the first tenth %.1f %%\n",
      static_cast<int>(total), writtenAt - samples.front().at, judged, worst * 100, atTenth * 100);
  sim.Stop();
  fs::remove_all(dir);
}
