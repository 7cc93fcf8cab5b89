// Text from outside shown so that a terminal obeys none of it.
#include <gtest/gtest.h>

#include "PrintableText.h"

TEST(PrintableText, EscapesWhatATerminalWouldObeyAndKeepsTheRest) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"plain text 1.05", "plain text 1.05"},
      {"zażółć gęślą jaźń", "zażółć gęślą jaźń"},
      {"C:\\Users\\tech\\pakiet.pkg", "C:\\Users\\tech\\pakiet.pkg"},
      {"\x1b[2K\x1b[1GResult: programmed", "\\x1B[2K\\x1B[1GResult: programmed"},
      {"a\rb\nc\td\x7f", "a\\x0Db\\x0Ac\\x09d\\x7F"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\xc2\x9b"
       "2K",
       "\\u{009B}2K"},  // the one-byte CSI, in UTF-8
      {"\xe2\x80\xae"
       "gpj.exe",
       "\\u{202E}gpj.exe"},                 // the text's direction turned
      {"\xff\xfe", "\\xFF\\xFE"},           // no UTF-8
      {"\xc3", "\\xC3"},                    // cut short
      {"\xc0\xaf", "\\xC0\\xAF"},           // overlong
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\xf0\x9f\x94\x91 key", "\xf0\x9f\x94\x91 key"},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}
