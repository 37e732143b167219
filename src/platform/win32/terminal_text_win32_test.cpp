#include "platform/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The Windows program shows no report; a text stays in its code page, on one line.
TEST(TerminalTextWin32, WritesOutOnlyControlBytes) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"caf\xE9.wav", "caf\xE9.wav"},
      {"a\tb\r\n\x7F", "a\\x09b\\x0D\\x0A\\x7F"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::TerminalText(c.text), c.shown) << c.text;
    EXPECT_EQ(platform::TerminalTextOfDiskPath(c.text), c.shown) << c.text;
  }
}

}  // namespace
