// vornflash: the wizard window.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <iostream>

#include "StandardStreams.h"
#include "BenchMain.h"
#include "BenchOptions.h"
#include "Console.h"
#include "MainThread.h"
#include "MainThreadPump.h"
#include "RcDane.h"
#include "ScreenFit.h"
#include "SimDevice.h"
#include "UAbout.h"
#include "UMemo.h"
#include "Language.h"
#include "Translation.h"
#include "URoot.h"
#include "WizardWindow.h"
#include "TFlashRun.h"

namespace {

// Answered before any window exists, so that they work without a display.
bool AnswerHelpOrVersion(int argc, char** argv, int& code) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h" || a == "--version") UseParentConsole();
    if (a == "--help" || a == "-h") {
      std::cout << "usage: vornflash [P=package.bin] [C=n] [--add-port PATH ...] [--demo | --fast-demo]\n"
                   "                 [--screenshot FILE] [--lang "
                << LanguageChoices()
                << "]\n"
                   "       vornflash --bench [--port DEVICE]... [--package FILE] [--only-if-newer]\n"
                   "                 [--trusted-key FILE]... [--report FILE] [--start] [--lang "
                << LanguageChoices()
                << "]\n"
                   "       vornflash --help | --version | --bench --help\n"
                   "The wizard that writes firmware into the VORN module over a serial line.\n"
                   "--bench opens the service bench instead: a tile for each adapter, module after\n"
                   "module on each (vornflash --bench --help tells more).\n"
                   "--demo presets a module simulated inside the program: the wizard can be tried\n"
                   "without a module, a cable or a driver. It runs at a pace a watcher can follow (a\n"
                   "real run of 80 s and more in about 20 s); --fast-demo runs it at full speed.\n";
      code = 0;
      return true;
    }
    if (a == "--version") {
      std::cout << "vornflash " << VORN_VERSION << " (built-in package " << BuiltinPackageVersion() << ")\n";
      code = 0;
      return true;
    }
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
  TMainThreadPump pump;  // calls handed over by other threads run from the event loop

  std::vector<std::string> args;
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());
  // Before any window or message: every text is in the chosen language.
  InstallWindowLanguage(ParseCommandLine(args).Language);

  TWizardWindow wizard(args);
  if (!wizard.started()) {  // a refused package: the wizard never runs
    if (const QString text = wizard.form.refusedPackageText(); !text.isEmpty()) PlainMessageBox(text, nullptr)->exec();
    return 1;
  }
  TForm1& form = wizard.form;
  form.show();
  if (!form.commandLine().Screenshot.empty()) {
    form.BitDalejClick();
    form.BitDalejClick();
    form.BitDalejClick();
    QTimer::singleShot(200, [&] {
      form.grab().save(QString::fromStdString(form.commandLine().Screenshot));
      app.quit();
    });
  }
  return app.exec();
}
