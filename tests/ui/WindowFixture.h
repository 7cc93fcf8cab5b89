/*
 * Gives the window tests two ways to drive a real wizard window: a local object built with the
 * test's own arguments, which the test shows itself, and a gtest fixture that builds and shows one
 * before each test. Both replace the form's dialogs with lambdas that record the text, so tests
 * can check what was said. WaitFor keeps the event loop turning until a condition holds.
 */
#pragma once

#include <gtest/gtest.h>

#include "StepCodes.h"

#include "Files.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CommandLine.h"
#include "FormParts.h"
#include "LogStore.h"
#include "PackageBuilder.h"
#include "ProgramDir.h"
#include "UAbout.h"
#include "UMemo.h"
#include "URoot.h"
#include "WizardWindow.h"
#include "TFlashRun.h"

namespace fs = std::filesystem;

// Polls on the calling thread, so timers and queued signals still run. The condition is tested
// before the clock: one that already holds succeeds even with limitMs 0.
inline bool WaitFor(const std::function<bool()>& done, int limitMs = 20000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

using testsupport::ReadFile;

// The window as main() makes it, with the operator's dialogs caught: every
// question is answered with `answer`.
struct TWindowUnderTest {
  explicit TWindowUnderTest(const std::vector<std::string>& args) : wizard(args) {
    // The lambdas hold `this`, so the object must stay at its address.
    form.setDialogs([this](const QString& text) { messages << text; },
                    [this](const QString& text, bool) {
                      questions << text;
                      return answer;
                    });
  }
  void clickNext() { QTest::mouseClick(ui.BitDalej, Qt::LeftButton); }

  TWizardWindow wizard;
  // These refer into `wizard`, which must be declared first.
  TForm1& form = wizard.form;
  const TFormParts ui{form};
  TFlashRun& run = wizard.run;
  TForm2& log = wizard.log;
  QStringList messages, questions;
  bool answer = true;
};

// The window, its run and log window, with questions and messages caught.

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    wizard = std::make_unique<TWizardWindow>(args());
    // The package line start-up logs is WindowField's to check: each test
    // here starts from an empty log.
    LogStore().Clear();
    form = &wizard->form;
    run = &wizard->run;
    log = &wizard->log;
    ui = std::make_unique<TFormParts>(*form);
    // Set before show(), so a message raised on showing is caught too.
    form->setDialogs([this](const QString& text) { messages << text; },
                     [this](const QString& text, bool defaultYes) {
                       questions << text;
                       defaults.push_back(defaultYes);
                       return answer;
                     });
    form->show();
  }
  void TearDown() override {
    // Built from the form inside the wizard, so it goes first.
    ui.reset();
    wizard.reset();
  }
  // Called from SetUp, not a constructor, so a derived fixture's override takes effect.
  virtual std::vector<std::string> args() { return {}; }

  std::vector<TStepPanel*> panels() const {
    return {ui->Pcmd1,        ui->Pcmd2,        ui->PcmdCom, ui->Pcmd5_Ident,
            ui->Pcmd5_MemCLR, ui->Pcmd5_ProgLn, ui->Pcmd7,   ui->Pcmd8};
  }
  // Each comparison adds 0 or 1: one red panel among seven grey gives 1.
  int litPanels() const {
    int n = 0;
    for (auto* p : panels()) n += p->color() != kGrey;
    return n;
  }

  std::unique_ptr<TWizardWindow> wizard;
  TForm1* form = nullptr;
  std::unique_ptr<TFormParts> ui;
  TFlashRun* run = nullptr;
  TForm2* log = nullptr;
  QStringList messages, questions;
  // Parallel to `questions`: defaults[i] belongs to questions[i].
  std::vector<bool> defaults;
  bool answer = true;
};
