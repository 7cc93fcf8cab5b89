#pragma once

#include <string>

#include "OptionTable.h"
#include "Words.h"

// What is wrong with the arguments a command line was started with, one
// value a fault; the program names it and ends with exit code 64.
enum class TUsageFault {
  UnknownOption,          // the option (%1)
  NeedsValue,             // the option (%1)
  NeedsFileName,          // the option (%1), given an empty name
  GivenTwice,             // the option (%1), named once only
  PortNeedsDevice,        // --port with an empty device
  PortTwice,              // the device (%1) given twice
  YesAndNo,               // both answers
  AnswersItself,          // --only-if-newer with --yes or --no
  Sha256Digits,           // --expect-sha256 not 64 hex digits
  CountNumber,            // --count's value (%1)
  LanguageChoice,         // the languages (%1), the value given (%2)
  TimeScaleNumber,        // --time-scale's value (%1)
  ParentConsoleStreams,   // --parent-console not o, i, oi or -
  TileForm,               // --tile not N:ADAPTER
  HandledForm,            // --handled not a module
  ListPortsAlone,         // --list-ports with a port or --demo
  DemoAndPort,            // --demo with --port
  NoPort,                 // neither --port nor --demo
  IdentifyWritesNothing,  // --identify with an answer
  RepeatOnAPort,          // --repeat with --demo or --identify
  CountForRepeat,         // --count without --repeat
  TileForRepeat,          // --events, --tile or --handled without --repeat on one port
  SignatureForPackage,    // --signature without --package
  DemoPace,               // --demo with --time-scale
  TimeScaleSimulated,     // --time-scale on a port (%1) that is no pseudo-terminal
  SameDevice,             // two ports (%1, %2) that reach one device
};

// The fault in the operator's language, the values in its marks.
std::string UsageFaultWording(TUsageFault fault);
template <class... T>
std::string UsageFaultText(TUsageFault fault, const T&... values) {
  return Fill(UsageFaultWording(fault), values...);
}
// The option table's own faults, worded as the same rows.
std::string ArgumentFaultText(TArgumentFault fault, const std::string& option);

// What a usage begins with ("usage:").
std::string UsageHead();

// The service bench's usage: what it is, each option's help, and where a
// wrong command line is pointed to.
enum class TBenchHelp {
  About,
  Bench,
  Port,
  Package,
  OnlyIfNewer,
  TrustedKey,
  Report,
  Start,
  Language,
  TimeScale,
  Screenshot,
  Help,
  More,
};
std::string BenchHelpWording(TBenchHelp help);
