#include "SimProcess.h"

// The simulated module lives on a pseudo-terminal, which Windows does not
// have: on Windows a simulated module is run on Linux and reached through a
// COM port (see scripts/wine.sh).
TSimProcess::~TSimProcess() { Stop(); }

std::string TSimProcess::FindSimulator() { return {}; }

std::string TSimProcess::Start(const std::vector<std::string>&, std::string& error, std::string) {
  error = "the simulated module runs on Linux only (it needs a pseudo-terminal)";
  return {};
}

void TSimProcess::Stop() {}
