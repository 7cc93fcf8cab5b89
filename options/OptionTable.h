#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A program's options in one table: what parses the arguments, prints the
// usage's option lines and names the options for the man page's and the
// completion's test. A new option is one row.
struct TOption {
  std::string Name;   // "--port"
  std::string Value;  // what it takes, as the usage names it ("DEVICE"); empty for a flag
  // Its line in the usage; empty for an option not meant for operators.
  std::string Help;
  // Reads it (with its value, empty for a flag); answers what is wrong, or
  // nothing.
  std::function<std::string(const std::string& value)> Take;
};

// One way to start the program, as the usage's synopsis writes it: the
// words before the options (a command, or none), then the table's options
// by name, each written with the value its row names:
//   "--port"              the option, required
//   "[--package]"         optional
//   "--port..."           given as often as wanted ("--port DEVICE...")
//   "[--trusted-key]..."  optional, as often as wanted
//   "[--yes|--no]"        one of them, optional ("--help|--version": one of them)
//   "..."                 the other options as well
struct TSynopsisForm {
  std::string Command;
  std::vector<std::string> Items;
};

// Writes one way to start a program: `head` ("usage: vornflash"), then the
// items as the synopsis writes them, a line going on below under the first
// item where the next would pass the usage's width.
void PrintSynopsisLine(std::ostream& out, const std::string& head, const std::vector<std::string>& items);
// A text's width in characters, not bytes: a usage may be in a language
// with letters of several bytes.
std::size_t TextWidth(const std::string& text);

// What the table itself finds wrong with the arguments, before a row reads
// them.
enum class TArgumentFault { UnknownOption, NeedsValue };
// Words such a fault of the option named, in the program's language.
using TArgumentWords = std::function<std::string(TArgumentFault fault, const std::string& option)>;
// The faults in English, for a program that speaks no other language.
std::string EnglishArgumentWords(TArgumentFault fault, const std::string& option);

class TOptionTable {
 public:
  explicit TOptionTable(std::vector<TOption> options, TArgumentWords words = EnglishArgumentWords)
      : FOptions(std::move(options)), FWords(std::move(words)) {}

  // Reads the arguments from args[first] on, each through its row; answers
  // the first problem (an option the table has not, one without its value,
  // or what the row said), or nothing.
  std::string Parse(const std::vector<std::string>& args, std::size_t first = 1) const;
  // The usage's option lines: each name with its value, its help beside it
  // (a help too long for one line goes on below, indented).
  void Print(std::ostream& out) const;
  // The synopsis: a line a form, "  PROGRAM COMMAND ITEMS...", wrapped
  // under the first item. A form naming an option the table has not is a
  // fault of the program (std::invalid_argument).
  void PrintSynopsis(std::ostream& out, const std::string& program, const std::vector<TSynopsisForm>& forms) const;
  // One item of a form as the synopsis writes it ("[--port]..." is
  // "[--port DEVICE]..."); std::invalid_argument as PrintSynopsis.
  std::string SynopsisItem(std::string item) const;
  // True for an option of the table that takes a value.
  bool TakesValue(const std::string& name) const;

 private:
  std::vector<TOption> FOptions;
  TArgumentWords FWords;
};
