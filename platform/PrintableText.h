#pragma once

#include <string>
#include <string_view>

// Text taken from a file or another program, made safe to print or log:
// control bytes (which a terminal would obey: erase a line, move the
// cursor), bytes that are no UTF-8, and the Unicode marks that turn the
// direction of the text are shown as \xNN or \u{NNNN}; everything else,
// Polish letters and backslashes of Windows paths included, is kept.
std::string Printable(std::string_view text);
