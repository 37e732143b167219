#include "posix/terminal_encoding.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/terminal_text.h"
#include "posix/ansi_code_page.h"

namespace {

using platform::code_pages::CodePage;
using platform::posix::TerminalTextOf;
using platform::posix::TerminalTextOfUtf8;

TEST(TerminalText, ShowsCodePageTextsInTheTerminalsCharacterSet) {
  struct Case {
    unsigned codePage;
    bool utf8Terminal;
    std::string text;
    std::string shown;
  } cases[] = {
      {1252, true, "Engine_F100.wav", "Engine_F100.wav"},
      {1252, true, "caf\xE9.wav", "caf\xC3\xA9.wav"},
      {1252, true, "\x80 \xA0\xFF", "\xE2\x82\xAC \xC2\xA0\xC3\xBF"},
      // Controls and bytes the code page leaves undefined: the line stays one line, and the bytes
      // can be read off it.
      {1252, true, "a\tb\r\n\x1B[2J\x7F", "a\\x09b\\x0D\\x0A\\x1B[2J\\x7F"},
      {1252, true, "\x81\x8D\x8F\x90\x9D", "\\x81\\x8D\\x8F\\x90\\x9D"},
      {1252, true, std::string("a\0b", 3), "a\\x00b"},
      {1252, true, "", ""},
      {1251, true, "\xC6\xF3\xEA.wav", "\xD0\x96\xD1\x83\xD0\xBA.wav"},  // Жук
      // Only printable ASCII under a terminal that is not UTF-8.
      {1252, false, "caf\xE9.wav", "caf\\xE9.wav"},
      {1252, false, "a\tb ~", "a\\x09b ~"},
      // Double-byte characters are converted or written out whole: the trail byte 0x5C of 表 is no
      // backslash of its own, the undefined 0x85 0x40 shows both bytes, a lead byte at the end or
      // before a NUL is a character of its own.
      {932, true, "\x95\x5C.wav", "\xE8\xA1\xA8.wav"},
      {932, true, "\xB1", "\xEF\xBD\xB1"},  // half-width katakana a
      {932, true, "\x85\x40x", "\\x85\\x40x"},
      {932, true, "a\x95", "a\\x95"},
      {932, true, std::string("\x95\0", 2), "\\x95\\x00"},
      {932, false, "\x95\x5C.wav", "\\x95\\x5C.wav"},
      // A locale that Windows gives no ANSI code page: the texts are UTF-8.
      {65001, true, "caf\xC3\xA9", "caf\xC3\xA9"},
      {65001, true, "caf\xE9", "caf\\xE9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalTextOf(c.text, CodePage(c.codePage), c.utf8Terminal), c.shown)
        << c.codePage << (c.utf8Terminal ? " UTF-8 " : " ASCII ") << c.text;
  }
}

TEST(TerminalText, ShowsDiskTextsThatAreValidUtf8) {
  struct Case {
    bool utf8Terminal;
    std::string text;
    std::string shown;
  } cases[] = {
      {true, "OBJECTS/Aircraft/\xC3\x89\x63lair/\xC3\x89\x63lair.ini",
       "OBJECTS/Aircraft/\xC3\x89\x63lair/\xC3\x89\x63lair.ini"},
      {true, "\xE8\xA1\xA8/\xF0\x9F\x98\x80", "\xE8\xA1\xA8/\xF0\x9F\x98\x80"},
      {true, "caf\xE9/x", "caf\\xE9/x"},                             // Latin-1, not UTF-8
      {true, "\xC2\x85|\x1B]0;t\x07", "\\xC2\\x85|\\x1B]0;t\\x07"},  // C1, C0
      {true, "\xC0\xAF", "\\xC0\\xAF"},                              // overlong
      {true, "\xED\xA0\x80", "\\xED\\xA0\\x80"},                     // a surrogate
      {true, "a\xE8\xA1", "a\\xE8\\xA1"},                            // cut short
      {true, "\xE8\xA1x", "\\xE8\\xA1x"},
      {true, "\xF8\x88\x80\x80\x80", "\\xF8\\x88\\x80\\x80\\x80"},
      {false, "\xC3\x89\x63lair/a b", "\\xC3\\x89\x63lair/a b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalTextOfUtf8(c.text, c.utf8Terminal), c.shown)
        << (c.utf8Terminal ? "UTF-8 " : "ASCII ") << c.text;
  }
}

// The program's own functions take the run's code page and the terminal of the environment.
TEST(TerminalText, TakesTheRunsCodePageAndTerminal) {
  platform::posix::UseAnsiCodePageForTesting(1252);
  platform::posix::UseUtf8TerminalForTesting(true);
  EXPECT_EQ(platform::TerminalText("caf\xE9.wav"), "caf\xC3\xA9.wav");
  EXPECT_EQ(platform::TerminalTextOfDiskPath("caf\xC3\xA9/caf\xE9"), "caf\xC3\xA9/caf\\xE9");
  platform::posix::UseUtf8TerminalForTesting(false);
  EXPECT_EQ(platform::TerminalText("caf\xE9.wav"), "caf\\xE9.wav");
  EXPECT_EQ(platform::TerminalTextOfDiskPath("caf\xC3\xA9"), "caf\\xC3\\xA9");
  platform::posix::UseUtf8TerminalForTesting(std::nullopt);
  platform::posix::UseAnsiCodePageForTesting(0);
}

// The locale variables as the C library reads them; a test sets them and puts them back.
class TerminalLocale : public testing::Test {
 protected:
  ~TerminalLocale() override {
    for (std::size_t i = 0; i < 3; ++i) Put(kNames[i], m_saved[i]);
  }
  // Null for a variable that is unset.
  void Set(const char* lcAll, const char* lcCtype, const char* lang) {
    const char* values[] = {lcAll, lcCtype, lang};
    for (std::size_t i = 0; i < 3; ++i) {
      Put(kNames[i], values[i] != nullptr ? std::optional<std::string>(values[i]) : std::nullopt);
    }
  }

 private:
  static std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> m_saved[3] = {Get(kNames[0]), Get(kNames[1]), Get(kNames[2])};
};

TEST_F(TerminalLocale, IsUtf8WhenTheEnvironmentsLocaleIs) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {"C.UTF-8", nullptr, nullptr, true},      {nullptr, "C.UTF-8", "C", true},
      {nullptr, nullptr, "C.UTF-8", true},      {"", "", "C.UTF-8", true},
      {"C", "C.UTF-8", "C.UTF-8", false},  // LC_ALL wins
      {"POSIX", nullptr, nullptr, false},       {nullptr, nullptr, nullptr, false},
      {"xx_XX.UTF-8", nullptr, nullptr, false},  // not installed: the C library stays in C
  };
  const char* before = std::setlocale(LC_CTYPE, nullptr);
  const std::string processLocale = before != nullptr ? before : "";
  for (const Case& c : cases) {
    Set(c.lcAll, c.lcCtype, c.lang);
    EXPECT_EQ(platform::posix::EnvironmentLocaleIsUtf8(), c.utf8)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
  const char* after = std::setlocale(LC_CTYPE, nullptr);
  EXPECT_EQ(after != nullptr ? after : "", processLocale) << "the process's locale is put back";
}

}  // namespace
