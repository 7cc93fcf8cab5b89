// vornflash-window-bench: the wizard window (its log window open or not)
// writing a package into a line-paced simulator, clicked through as an
// operator would. Prints the processor time and the wall time of the run;
// the simulator's summary tells how long writing took against the line.
//
//   vornflash-window-bench --package FILE --json SUMMARY [--log]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>
#include <sys/resource.h>

#include "MainThread.h"
#include "MainThreadPump.h"
#include "SimProcess.h"
#include "TFlashRun.h"
#include "UMemo.h"
#include "URoot.h"

namespace {

double CpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  std::string package, json;
  bool withLog = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--package" && i + 1 < argc)
      package = argv[++i];
    else if (a == "--json" && i + 1 < argc)
      json = argv[++i];
    else if (a == "--log")
      withLog = true;
  }
  if (package.empty() || json.empty()) {
    std::cerr << "usage: vornflash-window-bench --package FILE --json SUMMARY [--log]\n";
    return 64;
  }
  QApplication app(argc, argv);
  MainThread().Adopt();
  TMainThreadPump pump;

  TSimProcess sim;
  std::string error;
  const std::string port = sim.Start({"--line-rate", "--erase-ms", "200", "--json", json}, error);
  if (port.empty()) {
    std::cerr << "vornflash-window-bench: vornsim: " << error << "\n";
    return 1;
  }
  TForm1 form({"P=" + package});
  form.askYesNo = [](const QString&, bool) { return true; };
  form.showMessage = [](const QString& text) { std::cerr << text.toStdString() << "\n"; };
  form.addExtraPort(port);
  TFlashRun run(&form);
  form.setRun(&run);
  TForm2 log;
  form.setLogWindow(&log);
  form.show();
  if (withLog) log.show();
  // The first paint loads fonts: a cost of starting, not of the run.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

  const double cpuBefore = CpuSeconds();
  QElapsedTimer wall;
  wall.start();
  for (int page = 0; page < 3; ++page) form.BitDalejClick();
  form.ComboBox1Change(form.ComboBox1->findText(QString::fromStdString(port)));
  form.BitDalejClick();
  // The window's own event loop, as in the program; a light check ends it.
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    const TStepCode s = form.currentStep();
    if (s == TStepCode::PagePlugKrt || s == TStepCode::Error || s == TStepCode::Broken) app.quit();
  });
  check.start(250);
  QApplication::exec();
  run.dataMod().waitForWorker();
  const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
  const double cpu = CpuSeconds() - cpuBefore;
  sim.Stop();
  std::printf("%.3f %.3f %d\n", seconds, cpu, static_cast<int>(Value(form.currentStep())));
  return form.currentStep() == TStepCode::PagePlugKrt ? 0 : 1;
}
