// vornflash-walk: the wizard window clicked through as an operator would,
// writing a package into a module: one that this program starts (the
// simulator, line-paced), one already on --port, or with --demo the module
// simulated inside the program that the window's --demo presets (the run
// counts only when its memory then equals the package). It answers Yes to
// the question, waits for the end and exits 0 only when the run ended at
// "Podłącz przewód KRT do modułu" lit. It prints the wall time and the
// processor time of the run; scripts/bench.sh measures with it and the
// Windows end-to-end check drives the Windows window with it.
//
//   vornflash-walk --package FILE (--json SUMMARY | --port PORT | --demo) [--log]
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <iostream>
#include <string>

#include "RecordWords.h"
#include "Console.h"
#include "FileSystem.h"
#include "MainThread.h"
#include "MainThreadPump.h"
#include "RcDane.h"
#include "SimDevice.h"
#include "SimProcess.h"
#include "TFlashRun.h"
#include "UMemo.h"
#include "URoot.h"
#include "WizardWindow.h"

namespace {

// The process's processor time on Linux; Windows' clock() counts wall time,
// so there the figure says nothing.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main(int argc, char** argv) {
  std::string package, json, port;
  bool withLog = false, demo = false;
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--package" && hasValue)
      package = args[++i];
    else if (a == "--json" && hasValue)
      json = args[++i];
    else if (a == "--port" && hasValue)
      port = args[++i];
    else if (a == "--log")
      withLog = true;
    else if (a == "--demo")
      demo = true;
  }
  if (package.empty() || int{!json.empty()} + int{!port.empty()} + int{demo} != 1) {
    std::cerr << "usage: vornflash-walk --package FILE (--json SUMMARY | --port PORT | --demo) [--log]\n";
    return 64;
  }
  QApplication app(argc, argv);
  TFlashRun::StartProgram();
  HandRecordWords();
  TMainThreadPump pump;

  TSimProcess sim;
  std::vector<std::string> windowArgs{"P=" + package};
  if (demo) {
    windowArgs.push_back("--fast-demo");  // the window's own module, at full speed
    port = kDemoPort;
  } else {
    if (port.empty()) {
      std::string error;
      port = sim.Start({"--line-rate", "--erase-ms", "200", "--json", json}, error);
      if (port.empty()) {
        std::cerr << "vornflash-walk: vornsim: " << error << "\n";
        return 1;
      }
    }
    windowArgs.insert(windowArgs.end(), {"--add-port", port});
  }
  TWizardWindow wizard(windowArgs);
  if (!wizard.started()) {
    std::cerr << wizard.form.refusedPackageText().toStdString() << "\n";
    return 1;
  }
  TForm1& form = wizard.form;
  TForm2& log = wizard.log;
  form.setDialogs([](const QString& text) { std::cerr << text.toStdString() << "\n"; },
                  [](const QString&, bool) { return true; });
  // The controls the walk uses, by their names.
  auto* next = form.findChild<QPushButton*>("BitDalej");
  auto* ports = form.findChild<QComboBox*>("ComboBox1");
  const auto* lastPanel = form.findChild<TStepPanel*>("Pcmd7");
  form.show();
  if (withLog) log.show();
  // The first paint loads fonts: a cost of starting, not of the run.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

  const double cpuBefore = CpuSeconds();
  QElapsedTimer wall;
  wall.start();
  for (int page = 0; page < 3; ++page) next->click();
  const int index = ports->findText(QString::fromStdString(port), Qt::MatchFixedString);
  if (index < 0) {
    std::cerr << "vornflash-walk: " << port << " is not in the port list\n";
    return 1;
  }
  // Picked from the list: the entry becomes the current one and the list
  // says it was chosen, as an operator's pick does.
  ports->setCurrentIndex(index);
  emit ports->activated(index);
  next->click();
  // The window's own event loop, as in the program; a light check ends it.
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    const TStepCode s = form.currentStep();
    if (s == TStepCode::PagePlugKrt || s == TStepCode::Error || s == TStepCode::Broken) app.quit();
  });
  check.start(250);
  QApplication::exec();
  wizard.run.waitForWorker();
  const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
  const double cpu = CpuSeconds() - cpuBefore;
  sim.Stop();
  bool done = form.currentStep() == TStepCode::PagePlugKrt && lastPanel->color() == kLime;
  if (demo) {
    std::ifstream in(PathFromUtf8(package), std::ios::binary);
    const TBytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const bool equal = wizard.demo.memory() == PackageImage(bytes);
    std::printf("the simulated module's memory %s the package\n", equal ? "equals" : "differs from");
    done = done && equal;
  }
  std::printf("%.3f %.3f %d\n", seconds, cpu, static_cast<int>(Value(form.currentStep())));
  if (done) std::printf("%s\n", lastPanel->caption().toUtf8().toStdString().c_str());
  return done ? 0 : 1;
}
