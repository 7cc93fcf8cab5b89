#include "SimProcess.h"

// vornsim serves a pseudo-terminal, which Windows does not have: there the
// programs' --demo uses the module simulated inside them (SimDevice.h), and
// tests reach a vornsim on Linux through a COM port (see scripts/wine.sh).
TSimProcess::~TSimProcess() { Stop(); }

std::string TSimProcess::FindSimulator() { return {}; }

std::string TSimProcess::Start(const std::vector<std::string>&, std::string& error, std::string) {
  error = "the simulated module runs on Linux only (it needs a pseudo-terminal)";
  return {};
}

void TSimProcess::Stop() {}
