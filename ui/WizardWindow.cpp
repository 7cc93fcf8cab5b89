#include "WizardWindow.h"

#include "CommandLine.h"

TWizardWindow::TWizardWindow(const std::vector<std::string>& args)
    : demo(DemoModule(ParseCommandLine(args).DemoFast)), form(args), run(&form) {
  if (form.started() && form.commandLine().Demo) {
    demo.serveAs(kDemoPort);
    form.addExtraPort(kDemoPort);
    form.presetPort(kDemoPort);
    if (!form.commandLine().DemoFast) form.setPaceOf(kDemoPort, kDemoPace);
  }
  if (form.started())
    for (const std::string& device : form.commandLine().AddPorts) form.addExtraPort(device);
  form.setRun(&run);
  form.setLogWindow(&log);
}
