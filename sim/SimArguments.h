#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ModuleSim.h"

// What vornsim is asked to play, from its command line.
struct TSimArguments {
  TModuleSimOptions Module;
  std::string ExpectPackage, Json;
  bool ExitWithParent = false;
  bool Help = false;
};

// Reads the arguments (args[0] the program) through vornsim's option table;
// answers what is wrong with them, or nothing.
std::string ParseSimArguments(const std::vector<std::string>& args, TSimArguments& into);
// The usage, its option lines from the same table.
void PrintSimUsage(std::ostream& out);
