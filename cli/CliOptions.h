#pragma once

#include <iostream>
#include <string>
#include <vector>

#include "ConsoleView.h"

// What the command line was asked to do.
struct TOptions {
  std::string port, package, log, report, expectSha256;
  std::vector<std::string> trustedKeys;  // every --trusted-key
  std::string signature;                 // --signature: instead of the package's name with .minisig
  bool allowUnsigned = false;            // write a package whose signature did not pass, and say so
  std::vector<std::string> ports;        // every --port; `port` is the first
  bool repeat = false;                   // a service bench: module after module
  unsigned count = 0;                    // with repeat: end after this many programmed (0: until Ctrl-C)
  TAnswer answer = TAnswer::Ask;
  bool quiet = false, demo = false, listPorts = false, help = false, version = false, identify = false;
  bool demoFast = false;  // the demonstration at full speed, not at a watcher's pace
  unsigned timeScale = 1;
  std::string lang;  // --lang pl|en; empty: the system's
  // Started by a several-ports run for one port: standard input is the
  // parent's channel (ParentChannel.h). Not for operators, so not in the usage.
  bool parentChannel = false;
  // Started so by a program that passes its console on (ConsoleRelay.h),
  // with the channel too: which of that program's streams are a console.
  std::string parentConsole;
  // A bench started by the bench window for one of its tiles: its events
  // (BenchEvents.h), the tile and its adapter in each report line, and the
  // module the tile's bench before handled last. Not in the usage either.
  bool events = false;
  unsigned tile = 0;
  std::string adapter, handled;
};

// Reads the arguments; answers what is wrong with them, or nothing.
std::string Parse(const std::vector<std::string>& args, TOptions& options);
int Usage(std::ostream& out = std::cerr, int code = 64);
// True for an option of the command line that takes a value.
bool OptionTakesValue(const std::string& name);
// Names the problem, then the hint to --help; answers the exit code.
int UsageError(const std::string& problem);

// A file the run is to write (`what`: its name in the operator's language,
// "dziennik" or "raport") must be able to take
// it before anything is sent: a run that programs the module and then loses
// its record (or writes it over the package it just wrote) helps nobody.
// Answers what is wrong, or nothing; the file exists afterwards (empty if
// new, untouched otherwise).
// `reads` are the other files the run reads (the package's signature, the
// trusted keys): a record written over one of them, or over the package,
// under any of its names, would destroy what the run depends on.
std::string OutputFileProblem(const std::string& what, const std::string& path, const std::string& package,
                              const std::vector<std::string>& reads);
