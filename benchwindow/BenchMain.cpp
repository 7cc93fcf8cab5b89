#include "RecordWords.h"
#include "BenchMain.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <iostream>

#include "BenchOptions.h"
#include "Console.h"
#include "Language.h"
#include "MainThreadPump.h"
#include "ProgramDir.h"
#include "TBenchWindow.h"
#include "TFlashRun.h"
#include "Translation.h"
#include "UsageWords.h"

namespace {

// Every tile has handled a module, is well into writing one, or cannot go
// on: the picture shows what the bench does.
bool EveryTileHasShownItself(TServiceBench& bench) {
  for (std::size_t i = 0; i < bench.tileCount(); ++i) {
    const TBenchTile& t = bench.tile(i);
    const TBenchFigures& f = t.Figures;
    const bool stuck =
        t.State == TTileState::AdapterMissing || t.State == TTileState::PortFailed || t.State == TTileState::RunFailed;
    const bool writing = t.State == TTileState::Writing && t.Percent >= 20;
    if (f.Programmed + f.Declined + f.Failed == 0 && !stuck && !writing) return false;
  }
  return bench.tileCount() > 0;
}

}  // namespace

int BenchMain(int argc, char** argv) {
  const std::vector<std::string> all = ProgramArguments(argc, argv);
  const std::vector<std::string> args(all.begin() + (all.empty() ? 0 : 1), all.end());
  // The usage and its faults in the language --lang names, else the
  // system's, as the window's own help.
  std::string language;
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--lang") language = args[i + 1];
  InstallLanguage(ChooseLanguage(language).empty() ? ChooseLanguage("") : ChooseLanguage(language));
  TBenchOptions options;
  const std::string problem = ParseBenchOptions(args, options);
  if (options.Help || !problem.empty()) {
    UseParentConsole();
    if (problem.empty()) {
      PrintBenchUsage(std::cout);
      return 0;
    }
    std::cerr << "vornflash: " << problem << "\n" << BenchHelpWording(TBenchHelp::More) << "\n";
    return kExitUsage;
  }
  QApplication app(argc, argv);
  TFlashRun::StartProgram();
  HandRecordWords();
  TMainThreadPump pump;  // calls handed over by other threads run from the event loop
  InstallWindowLanguage(options.Language);

  TBenchSettings settings;
  // The command line beside this program (vornflash-cli.exe on Windows).
  settings.Program =
      QStandardPaths::findExecutable("vornflash-cli", {QString::fromStdString(ProgramDir())}).toStdString();
  if (settings.Program.empty()) settings.Program = ProgramDir() + "/vornflash-cli";
  settings.PackageFile = options.Package;
  settings.TrustedKeys = options.TrustedKeys;
  settings.OnlyIfNewer = options.OnlyIfNewer;
  settings.Report = options.Report;
  // The runs speak the window's language.
  settings.Language = ChooseLanguage(options.Language);
  if (settings.Language.empty()) settings.Language = ChooseLanguage({});
  settings.TimeScale = options.TimeScale;
  TBenchWindow window(settings, options.Ports);
  window.show();
  if (options.Start) QTimer::singleShot(0, &window, &TBenchWindow::startAll);
  QTimer screenshot;
  if (!options.Screenshot.empty()) {
    screenshot.setInterval(100);
    QObject::connect(&screenshot, &QTimer::timeout, &window, [&] {
      if (!EveryTileHasShownItself(window.bench())) return;
      screenshot.stop();
      window.grab().save(QString::fromStdString(options.Screenshot));
      // Not by closing the window, which would ask: each tile finishes the
      // module it writes, and the program ends.
      window.bench().finishAll([&app] { QTimer::singleShot(0, &app, [&app] { app.exit(0); }); });
    });
    screenshot.start();
  }
  return app.exec();
}
