#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// What the program's arguments ask for.
struct TCommandLine {
  std::string PackageFile;               // last valid "P=": an existing file
  std::string MissingPackageFile;        // last "P=" that named no file, told to the operator
  std::vector<std::string> TrustedKeys;  // every "K=": a public key the package must be signed with
  std::string Port;                      // last valid "C=", or the last --add-port
  std::vector<std::string> AddPorts;     // devices the system's list misses
  bool Demo = false;                     // preset a module simulated in the program ...
  bool DemoFast = false;                 // ... at full speed, not at a watcher's pace
  std::string Screenshot;                // save a picture of the window and end
  std::string Language;                  // --lang pl|en; empty: the system's
};

// "P=", "C=" and "K=" are recognised by their first two characters in either
// case; their values are taken exactly as written. Other arguments are
// ignored, except the program's own --add-port PATH, --demo,
// --screenshot FILE and --lang pl|en.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The window's usage (--help), in the installed language: the ways to start
// the program (the bench's among them), what the window is, and each option
// with its help.
void PrintWindowUsage(std::ostream& out);

// The list entry that "C=n" preselects: COMn on Windows, ttyS(n-1) here,
// the device that COMn names.
std::string PortForNumber(const std::string& value);
