// vornflash-pictures: the window at the end of a run, drawn into a PNG for
// the README: a programmed run, one that failed (the module went silent
// while its program was written) and one the operator broke off while
// writing, each against a module simulated inside the program. The
// language and the scale are the program's own (--lang, QT_SCALE_FACTOR);
// scripts/pictures.sh makes every picture with it.
//
//   vornflash-pictures (programmed | failed | broken) FILE [--lang pl|en]
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <iostream>
#include <string>

#include "RecordWords.h"
#include "MainThreadPump.h"
#include "SimDevice.h"
#include "TFlashRun.h"
#include "Translation.h"
#include "URoot.h"
#include "WizardWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const QString kind = args.value(1), file = args.value(2);
  if ((kind != "programmed" && kind != "failed" && kind != "broken") || file.isEmpty()) {
    std::cerr << "usage: vornflash-pictures (programmed | failed | broken) FILE [--lang pl|en]\n";
    return 64;
  }
  TFlashRun::StartProgram();
  HandRecordWords();
  TMainThreadPump pump;
  std::vector<std::string> windowArgs;
  for (qsizetype i = 3; i < args.size(); ++i) windowArgs.push_back(args[i].toStdString());
  InstallWindowLanguage(ParseCommandLine(windowArgs).Language);

  TModuleSimOptions options;
  options.EraseMs = 300;
  if (kind == "failed") options.DieAfterRecords = 400;
  if (kind == "broken") options.LineRate = true;
  TSimulatedModule module(options);
  module.serveAs("sim:picture");
  windowArgs.insert(windowArgs.end(), {"--add-port", "sim:picture"});
  TWizardWindow wizard(windowArgs);
  TForm1& form = wizard.form;
  form.setDialogs([](const QString& text) { std::cerr << text.toStdString() << "\n"; },
                  [](const QString&, bool) { return true; });
  // The silent module's limit passes on a clock ten times the wall's.
  std::atomic<std::uint32_t> ticks{1000000};
  if (kind == "failed") wizard.run.setTickSource([&ticks] { return ticks.load(); });
  auto* next = form.findChild<QPushButton*>("BitDalej");
  auto* breakOff = form.findChild<QPushButton*>("BitBreak");
  form.show();
  for (int page = 0; page < 4; ++page) next->click();

  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    ticks += 200;
    const TStepCode s = form.currentStep();
    if (kind == "broken" && s == TStepCode::WriteRecord && wizard.run.percent() >= 30) breakOff->click();
    if (s == TStepCode::PagePlugKrt || s == TStepCode::Error || s == TStepCode::Broken) app.quit();
  });
  check.start(20);
  QApplication::exec();
  wizard.run.waitForWorker();
  QCoreApplication::processEvents();
  // The elapsed time the clock last showed stands in the status bar.
  if (!form.grab().save(file)) {
    std::cerr << "vornflash-pictures: cannot write " << file.toStdString() << "\n";
    return 1;
  }
  return 0;
}
