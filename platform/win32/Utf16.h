#pragma once

#include <string>

// UTF-8, the program's encoding, to and from the UTF-16 of the system's
// wide calls. Invalid sequences become U+FFFD.
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
