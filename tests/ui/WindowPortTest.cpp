// The window with a port that opens (a pseudo-terminal) and whole runs
// against the simulator: Linux.
#include "WindowFixture.h"

#include <unistd.h>

#include "PackageBuilder.h"
#include "Pty.h"
#include "SimProcess.h"

TEST_F(Window, APortThatOpensGivesTwoLogLinesAndIsKeptOverAReset) {
  testsupport::PtyPair pty;
  form->addExtraPort(pty.slavePath());
  form->showStep(5_step);
  form->showStep(8_step);
  form->ComboBox1Change(form->ComboBox1->findText(QString::fromStdString(pty.slavePath())));
  EXPECT_EQ(LogStore().Lines(),
            (std::vector<std::string>{"Selected COM " + pty.slavePath(), "Opened COM " + pty.slavePath()}));
  EXPECT_EQ(form->FPortOk, 1);
  EXPECT_FALSE(run->portOpen());
  form->BitBreakClick();  // reset: the choice stays and is selected again
  EXPECT_EQ(form->ComboBox1->currentText(), QString::fromStdString(pty.slavePath()));
  EXPECT_EQ(form->FPort, pty.slavePath());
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
    form->BitDalejClick();
    form->BitDalejClick();
    form->BitDalejClick();
    ASSERT_EQ(form->currentStep(), 8_step);
    form->ComboBox1Change(form->ComboBox1->findText(QString::fromStdString(port)));
    ASSERT_EQ(form->FPortOk, 1);
  }
  fs::path dir;
  std::string package, port;
  TSimProcess sim;
};

TEST_F(WindowRun, WalksFromTheFirstPageToTheLast) {
  walkToPort({});
  std::vector<int> shown;
  form->BitDalejClick();
  ASSERT_TRUE(WaitFor([&] { return form->currentStep() == 30_step; })) << int(Value(form->currentStep()));
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].startsWith("Aktualna wersja programu 1.04 17.05.2024.\n"));
  EXPECT_EQ(form->Pcmd5_Ident->caption(), QString::fromUtf8("Identyfikacja urządzenia 1.04 17.05.2024"));
  EXPECT_EQ(form->Pcmd5_ProgLn->caption(), "Zapis programu wykonano 100%");
  EXPECT_EQ(form->windowIconText(), "VornFlash 100%");
  EXPECT_EQ(form->Pcmd5_MemCLR->caption(), QString::fromUtf8("Czyszczenie pamięci wykonano"));
  EXPECT_EQ(form->Pcmd7->color(), kLime);
  form->BitDalejClick();
  EXPECT_EQ(form->currentStep(), 31_step);
  run->waitForWorker();
  sim.Stop();
  const std::string summary = ReadFile(dir / "sim.json");
  EXPECT_NE(summary.find("\"image_equals_package\": true"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\"wrong_line_setting\": 0"), std::string::npos) << summary;
}

TEST_F(WindowRun, BreakWhileWriting) {
  walkToPort({"--line-rate"});
  form->BitDalejClick();
  ASSERT_TRUE(WaitFor([&] { return form->currentStep() == 24_step; }));
  form->BitBreakClick();
  EXPECT_EQ(form->currentStep(), 1_step);
  EXPECT_EQ(form->Pcmd5_ProgLn->color(), kYellow);
  EXPECT_TRUE(form->Pcmd5_ProgLn->caption().startsWith("Przerwano ! Zapis programu"));
  run->waitForWorker();
  // A pass that had begun finishes, displays included: it may have shown the
  // end of writing (27) or an error (2); after that the run shows nothing.
  const TStepCode shown = form->currentStep();
  EXPECT_TRUE(shown == 1_step || shown == 2_step || shown == 27_step) << int(Value(shown));
  QTest::qWait(0);
  EXPECT_EQ(form->currentStep(), shown);
  if (shown == 27_step) form->BitBreakClick();  // 27 still counts as programming: Break asks again
  form->BitBreakClick();
  EXPECT_EQ(form->currentStep(), 5_step);
}
