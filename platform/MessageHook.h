#pragma once

#include <functional>
#include <string>

// Operator messages from code that knows no front end. The window shows them
// in a box, the command line prints them; the default writes to stderr.
using TMessageHandler = std::function<void(const std::string&)>;

// Answers the handler it replaces, so that a caller can put it back.
TMessageHandler SetMessageHandler(TMessageHandler handler);
void ShowMessage(const std::string& text);
