// The window with a port that opens (a pseudo-terminal) and whole runs
// against the simulator: Linux.
#include "WindowFixture.h"

#include <unistd.h>

#include "PackageBuilder.h"
#include "Pty.h"
#include "SimProcess.h"

namespace {

// The module has answered the last frame the log shows sent: the bytes
// received after it end with the reply the engine awaited for it, as it
// logged that reply before the frame.
bool LastFrameAnswered(const std::vector<std::string>& lines) {
  std::string received;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->starts_with("RX:")) {
      received.insert(0, line->substr(3));
    } else if (line->starts_with("TX:")) {
      for (auto before = std::next(line); before != lines.rend(); ++before) {
        const auto at = before->find("wOczek ");
        if (at != std::string::npos) return received.ends_with(before->substr(at + 7));
      }
      return false;
    }
  }
  return false;
}

}  // namespace

TEST_F(Window, APortThatOpensGivesTwoLogLinesAndIsKeptOverAReset) {
  testsupport::PtyPair pty;
  form->addExtraPort(pty.slavePath());
  form->showStep(5_step);
  form->showStep(6_step);  // Break is offered from this page on
  form->showStep(8_step);
  Choose(ui->ComboBox1, ui->ComboBox1->findText(QString::fromStdString(pty.slavePath())));
  EXPECT_EQ(LogStore().Lines(),
            (std::vector<std::string>{"Selected COM " + pty.slavePath(), "Opened COM " + pty.slavePath()}));
  EXPECT_EQ(TForm1Probe::portOk(*form), 1);
  EXPECT_FALSE(run->portOpen());
  Click(ui->BitBreak);  // reset: the choice stays and is selected again
  EXPECT_EQ(ui->ComboBox1->currentText(), QString::fromStdString(pty.slavePath()));
  EXPECT_EQ(TForm1Probe::port(*form), pty.slavePath());
}

class WindowRun : public Window {
 protected:
  std::vector<std::string> args() override {
    dir = fs::temp_directory_path() / ("vorn_ui_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    TBytes image(6000);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13);
    const TBytes pkg = BuildPackage({"1.09", "1767225600", "4", 0x100, 40, 9}, image);
    package = (dir / "pkg.bin").string();
    std::ofstream(package, std::ios::binary)
        .write(reinterpret_cast<const char*>(pkg.data()), static_cast<std::streamsize>(pkg.size()));
    return {"P=" + package};
  }
  void TearDown() override {
    Window::TearDown();
    sim.Stop();
    fs::remove_all(dir);
  }
  void walkToPort(const std::vector<std::string>& simArgs) {
    std::vector<std::string> a = simArgs;
    a.insert(a.end(), {"--expect-package", package, "--json", (dir / "sim.json").string()});
    std::string error;
    port = sim.Start(a, error, VORNSIM_PATH);
    ASSERT_FALSE(port.empty()) << error;
    form->addExtraPort(port);
    Click(ui->BitDalej);
    Click(ui->BitDalej);
    Click(ui->BitDalej);
    ASSERT_EQ(form->currentStep(), 8_step);
    Choose(ui->ComboBox1, ui->ComboBox1->findText(QString::fromStdString(port)));
    ASSERT_EQ(TForm1Probe::portOk(*form), 1);
  }
  fs::path dir;
  std::string package, port;
  TSimProcess sim;
};

TEST_F(WindowRun, WalksFromTheFirstPageToTheLast) {
  walkToPort({});
  std::vector<int> shown;
  Click(ui->BitDalej);
  ASSERT_TRUE(WaitFor([&] { return form->currentStep() == 30_step; })) << int(Value(form->currentStep()));
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].startsWith("Aktualna wersja programu 1.04 17.05.2024.\n"));
  EXPECT_EQ(ui->Pcmd5_Ident->caption(), QString::fromUtf8("Identyfikacja urządzenia 1.04 17.05.2024"));
  EXPECT_EQ(ui->Pcmd5_ProgLn->caption(), "Zapis programu wykonano 100%");
  EXPECT_EQ(form->windowIconText(), "VornFlash 100%");
  EXPECT_EQ(ui->Pcmd5_MemCLR->caption(), QString::fromUtf8("Czyszczenie pamięci wykonano"));
  EXPECT_EQ(ui->Pcmd7->color(), kLime);
  // The status bar says how the run ended, with every record written.
  EXPECT_TRUE(ui->StatusPanel1->toolTip().startsWith(
      QString::fromUtf8("Wynik: zaprogramowano (rekordów: %1, ").arg(LDaneList.size())))
      << ui->StatusPanel1->toolTip().toStdString();
  Click(ui->BitDalej);
  EXPECT_EQ(form->currentStep(), 31_step);
  run->waitForWorker();
  sim.Stop();
  const std::string summary = ReadFile(dir / "sim.json");
  EXPECT_NE(summary.find("\"image_equals_package\": true"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\"wrong_line_setting\": 0"), std::string::npos) << summary;
}

TEST_F(WindowRun, BreakWhileWriting) {
  walkToPort({"--line-rate"});
  Click(ui->BitDalej);
  ASSERT_TRUE(WaitFor([&] { return form->currentStep() == 24_step; }));
  Click(ui->BitBreak);
  EXPECT_EQ(form->currentStep(), 1_step);
  EXPECT_EQ(ui->Pcmd5_ProgLn->color(), kYellow);
  EXPECT_TRUE(ui->Pcmd5_ProgLn->caption().startsWith("Przerwano ! Zapis programu"));
  EXPECT_EQ(ui->StatusPanel1->toolTip(), "Wynik: przerwano");
  run->waitForWorker();
  // A pass that had begun finishes, displays included: it may have shown the
  // end of writing (27) or an error (2); after that the run shows nothing.
  const TStepCode shown = form->currentStep();
  EXPECT_TRUE(shown == 1_step || shown == 2_step || shown == 27_step) << int(Value(shown));
  QTest::qWait(0);
  EXPECT_EQ(form->currentStep(), shown);
  if (shown == 27_step) Click(ui->BitBreak);  // 27 still counts as programming: Break asks again
  Click(ui->BitBreak);
  EXPECT_EQ(form->currentStep(), 5_step);
}

// Whatever way a run ended, the window takes the next port it is given, the
// same entry of the list or another: the choice's test open succeeds and the
// next run programs the module there. The entry that stays the same is a
// link, as /dev/serial/by-id names are: after an error or a pulled adapter
// it leads to a module plugged in again; otherwise to the same module.
TEST_F(WindowRun, AfterEveryEndOfARunTheNextPortIsTakenAndProgrammed) {
  enum class TEnd { Finished, Error, Broken, Declined, Pulled };
  const struct {
    TEnd end;
    const char* name;
    std::vector<std::string> simArgs;
    bool moduleReplaced;  // the same name leads to another module afterwards
  } ends[] = {
      {TEnd::Finished, "finished", {}, false},
      {TEnd::Error, "error", {"--loader-byte", "85"}, true},
      {TEnd::Broken, "broken off", {"--line-rate"}, false},
      {TEnd::Declined, "declined", {}, false},
      {TEnd::Pulled, "adapter pulled", {"--line-rate"}, true},
  };
  const std::string link = (dir / "ttyVORN0").string();
  int sims = 0;
  // A simulated module behind `simulator`; its summary lands in sim-N.json.
  auto plug = [&](TSimProcess& simulator, std::vector<std::string> args) {
    args.insert(args.end(), {"--erase-ms", "100", "--expect-package", package, "--json",
                             (dir / ("sim-" + std::to_string(++sims) + ".json")).string()});
    std::string error;
    const std::string pts = simulator.Start(args, error, VORNSIM_PATH);
    EXPECT_FALSE(pts.empty()) << error;
    return std::make_pair(pts, dir / ("sim-" + std::to_string(sims) + ".json"));
  };
  auto linkTo = [&](const std::string& target) {
    fs::remove(link);
    fs::create_symlink(target, link);
  };
  for (const auto& e : ends) {
    for (const bool samePort : {true, false}) {
      SCOPED_TRACE(std::string(e.name) + (samePort ? ", then the same port" : ", then another port"));
      TSimProcess first, second;
      const auto [firstPort, firstSummary] = plug(first, e.simArgs);
      linkTo(firstPort);
      const auto [other, otherSummary] = plug(second, {});
      TWindowUnderTest w({"P=" + package, "--add-port", link, "--add-port", other});
      // A module left in its boot loader is found after the whole address
      // scan: on the simulator's clock that takes no 24 s.
      w.run.setTimeScale(20);
      w.form.show();
      for (int i = 0; i < 3; ++i) w.clickNext();
      ASSERT_EQ(w.form.currentStep(), 8_step);
      Choose(w.ui.ComboBox1, w.ui.ComboBox1->findText(QString::fromStdString(link)));
      ASSERT_EQ(TForm1Probe::portOk(w.form), 1);
      w.answer = e.end != TEnd::Declined;
      w.clickNext();

      // The first run, to its end.
      if (e.end == TEnd::Broken || e.end == TEnd::Pulled) {
        ASSERT_TRUE(WaitFor([&] { return w.form.currentStep() == 24_step && w.run.percent() > 2; }));
        if (e.end == TEnd::Pulled)
          first.Stop();
        else
          Click(w.ui.BitBreak);
      }
      const TStepCode endsAt = e.end == TEnd::Finished || e.end == TEnd::Declined ? 30_step
                               : e.end == TEnd::Broken                            ? 1_step
                                                                                  : 2_step;
      ASSERT_TRUE(WaitFor([&] { return w.form.currentStep() == endsAt; })) << int(Value(w.form.currentStep()));
      w.run.waitForWorker();
      if (e.end == TEnd::Broken) {
        // A break may catch a record's frame on the line: the module answers
        // it after the run has ended, on the port the run leaves open. An
        // operator's next choice comes long after that answer; one made
        // while it is still on its way would find it in the test open (its
        // log lines, or dropped with its close), so the choice waits for it.
        ASSERT_TRUE(WaitFor([] { return LastFrameAnswered(LogStore().Lines()); }))
            << "no answer to the frame the break caught";
      }
      const TRunOutcome ended = w.run.outcome();
      // The run's own verdict: the window's answer and break reach it.
      const TRunEnd verdict = e.end == TEnd::Finished   ? TRunEnd::Programmed
                              : e.end == TEnd::Declined ? TRunEnd::Declined
                              : e.end == TEnd::Broken   ? TRunEnd::Broken
                                                        : TRunEnd::Error;
      EXPECT_EQ(ended.end, verdict) << e.name;
      EXPECT_EQ(ended.portLost, e.end == TEnd::Pulled) << ended.reason;
      if (e.end == TEnd::Pulled) {
        EXPECT_EQ(ended.reason, "the adapter was pulled or the port vanished");
      }

      // Back to the port step, and the next choice.
      w.answer = true;
      for (int i = 0; i < 3 && w.form.currentStep() != 5_step; ++i) Click(w.ui.BitBreak);
      ASSERT_EQ(w.form.currentStep(), 5_step);
      w.clickNext();
      w.clickNext();
      ASSERT_EQ(w.form.currentStep(), 8_step);
      TSimProcess replugged;
      fs::path nextSummary = otherSummary;
      if (samePort && e.moduleReplaced) {
        first.Stop();
        const auto [pts, summary] = plug(replugged, {});
        linkTo(pts);
        nextSummary = summary;
      } else if (samePort) {
        nextSummary = firstSummary;
      }
      const std::string next = samePort ? link : other;
      LogStore().Clear();
      Choose(w.ui.ComboBox1, w.ui.ComboBox1->findText(QString::fromStdString(next)));
      EXPECT_EQ(TForm1Probe::portOk(w.form), 1);
      EXPECT_EQ(LogStore().Lines(), (std::vector<std::string>{"Selected COM " + next, "Opened COM " + next}));

      // The next run.
      w.clickNext();
      EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join(" | ").toStdString();
      ASSERT_TRUE(WaitFor([&] { return w.form.currentStep() == 30_step || w.form.currentStep() == 2_step; }));
      EXPECT_EQ(w.form.currentStep(), 30_step) << w.run.failureReason();
      EXPECT_EQ(w.ui.Pcmd5_ProgLn->caption(), "Zapis programu wykonano 100%");
      w.run.waitForWorker();
      const TRunOutcome nextRun = w.run.outcome();
      EXPECT_EQ(nextRun.end, TRunEnd::Programmed) << nextRun.reason;
      EXPECT_FALSE(nextRun.portLost);
      first.Stop();
      second.Stop();
      replugged.Stop();
      const std::string summary = ReadFile(nextSummary);
      EXPECT_NE(summary.find("\"image_equals_package\": true"), std::string::npos) << summary;
    }
  }
  fs::remove(link);
}
