#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ModuleSim.h"

// The port name the programs' --demo presets.
inline constexpr char kDemoPort[] = "sim:demo";

// A demonstration shows a real run this many times faster: the module's line
// at this multiple of its rate, and the program's clock too (its time scale),
// so that the erase gauge and every limit keep their proportions. About 20 s
// for what takes a real module 80 s and more.
inline constexpr unsigned kDemoPace = 5;

// The demonstration's module: at the demonstration's pace, or at full speed
// (no line time, a short erase) for tests and quick looks.
TModuleSimOptions DemoModule(bool fullSpeed);

// A simulated module inside this program, reached as a serial port by a
// name of its own: a demonstration needs no pseudo-terminal, no second
// program and no driver, so it runs the same on every system. Replies
// become readable when the module would have sent them. Every open of the
// name reaches the same module, as reopening a port to change its settings
// reaches the same cable; the name reaches nothing once this is gone.
class TSimulatedModule {
 public:
  explicit TSimulatedModule(TModuleSimOptions options = {});
  ~TSimulatedModule();
  TSimulatedModule(const TSimulatedModule&) = delete;
  TSimulatedModule& operator=(const TSimulatedModule&) = delete;

  // From now on opening `name` (kInProgramPortPrefix and more) reaches this
  // module.
  void serveAs(const std::string& name);

  TModuleSimStats stats() const;
  std::map<std::uint32_t, TBytes> memory() const;

  struct TLine;  // the module and the bytes on their way to the program

 private:
  std::shared_ptr<TLine> FLine;
  std::string FName;
};
