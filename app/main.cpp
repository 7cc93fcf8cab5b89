// vornflash: the wizard window.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <iostream>

#include "RecordWords.h"
#include "StandardStreams.h"
#include "BenchMain.h"
#include "BenchOptions.h"
#include "CommandLine.h"
#include "Console.h"
#include "MainThread.h"
#include "MainThreadPump.h"
#include "Notices.h"
#include "RcDane.h"
#include "ScreenFit.h"
#include "SimDevice.h"
#include "UAbout.h"
#include "UMemo.h"
#include "Language.h"
#include "Words.h"
#include "Translation.h"
#include "URoot.h"
#include "WizardWindow.h"
#include "TFlashRun.h"

namespace {

// Answered before any window exists, so that they work without a display;
// in the language --lang names, else the system's.
bool AnswerHelpOrVersion(int argc, char** argv, int& code) {
  std::string language;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--lang") language = argv[i + 1];
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a != "--help" && a != "-h" && a != "--version") continue;
    UseParentConsole();
    InstallLanguage(ChooseLanguage(language).empty() ? ChooseLanguage("") : ChooseLanguage(language));
    if (a == "--version") {
      std::cout << Fill(Tr("Window", "%1 %2 (pakiet wbudowany %3)"), "vornflash", VORN_VERSION, BuiltinPackageVersion())
                << "\n";
    } else {
      PrintWindowUsage(std::cout);
    }
    code = 0;
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  EnsureStandardStreams();
  if (AsksForBench(std::vector<std::string>(argv + 1, argv + argc))) return BenchMain(argc, argv);
  if (int code = 0; AnswerHelpOrVersion(argc, argv, code)) return code;
  FAbout = nullptr;
  // Scaled as the system asks, or less where the window would not fit.
  FitScaleToScreen(argc, argv, TForm1::kDesignSize, {TForm1::kOuterLeft, TForm1::kOuterTop});
  QApplication app(argc, argv);
  TFlashRun::StartProgram();
  HandRecordWords();
  TMainThreadPump pump;  // calls handed over by other threads run from the event loop

  std::vector<std::string> args;
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());
  // Before any window or message: every text is in the chosen language.
  InstallWindowLanguage(ParseCommandLine(args).Language);

  TWizardWindow wizard(args);
  if (!wizard.started()) {  // a refused package: the wizard never runs
    if (const QString text = wizard.form.refusedPackageText(); !text.isEmpty()) ErrorMessageBox(text, nullptr)->exec();
    return 1;
  }
  TForm1& form = wizard.form;
  form.show();
  if (!form.commandLine().Screenshot.empty()) {
    // The port step, reached as the operator reaches it.
    auto* next = form.findChild<QPushButton*>("BitDalej");
    for (int page = 0; page < 3; ++page) next->click();
    QTimer::singleShot(200, [&] {
      form.grab().save(QString::fromStdString(form.commandLine().Screenshot));
      app.quit();
    });
  }
  return app.exec();
}
