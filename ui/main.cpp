// vornflash: the wizard window.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "MainThread.h"
#include "MainThreadPump.h"
#include "MessageHook.h"
#include "RcDane.h"
#include "SimProcess.h"
#include "UAbout.h"
#include "UMemo.h"
#include "URoot.h"
#include "TFlashRun.h"

int main(int argc, char** argv) {
  FAbout = nullptr;
  QApplication app(argc, argv);
  MainThread().Adopt();
  TMainThreadPump pump;  // calls handed over by other threads run from the event loop
  RegisterBuiltinPackage();
  SetMessageHandler(
      [](const std::string& text) { QMessageBox::information(nullptr, QString(), QString::fromStdString(text)); });

  std::vector<std::string> args;
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());

  TForm1 form(args);
  Form1 = &form;
  if (!form.started()) return 1;  // a refused package: the wizard never runs

  TSimProcess sim;
  if (form.commandLine().Demo) {
    std::string error;
    const std::string device = sim.Start({}, error);
    if (device.empty()) {
      QMessageBox::information(nullptr, QString(), QString::fromStdString("vornsim: " + error));
    } else {
      form.addExtraPort(device);
      form.FPort = device;
    }
  }
  for (const std::string& device : form.commandLine().AddPorts) form.addExtraPort(device);

  TFlashRun run(&form);
  form.setRun(&run);
  TForm2 log;
  form.setLogWindow(&log);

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
  const int rc = app.exec();
  run.dataMod().waitForWorker();  // its last displays run while the window still exists
  return rc;
}
