#include "settings_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(SettingsInput, TranslatesLineEndsAndEndsAtTheFirstEndOfFileByte) {
  const std::string bytes =
      "a\r\n\rb\0\x1a"
      "c"s;
  SettingsInput input(bytes);
  EXPECT_EQ(input.Take(), 'a');
  EXPECT_EQ(input.Take(), '\n');  // CR LF is one LF
  input.GiveBack();
  EXPECT_EQ(input.Take(), '\n');
  EXPECT_EQ(input.Take(), '\r');  // a CR before anything but LF is itself
  EXPECT_EQ(input.Take(), 'b');
  EXPECT_TRUE(input.HasNext());
  EXPECT_EQ(input.Take(), '\0');
  EXPECT_FALSE(input.HasFailed());
  EXPECT_FALSE(input.HasNext()) << "0x1A ends the file";
  EXPECT_FALSE(input.HasFailed());
  input.Take();
  EXPECT_TRUE(input.HasFailed());
  EXPECT_FALSE(input.HasNext());

  SettingsInput skipped("x");
  skipped.Skip();
  EXPECT_FALSE(skipped.HasFailed());
  skipped.Skip();
  EXPECT_TRUE(skipped.HasFailed());
}

TEST(ReadLine, EndsALineAtLfOrAtCrWithTheCharacterAfterIt) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    bool failed;
  } cases[] = {
      {"a\nb\r\nc", {"a", "b", "c"}, false},
      {"a\r\n\r\n", {"a", ""}, false},
      {"a\rXb\n", {"a", "b"}, false},   // the X goes with the CR
      {"a\r\r\nb", {"a", "b"}, false},  // the LF of CR LF goes with the first CR
      {"a\r\rb", {"a", "b"}, false},    // so does a second lone CR
      {"a\0b\n"s, {"a\0b"s}, false},    // NUL is an ordinary byte here
      {"a\r", {"a"}, true},             // the line is given, the input fails
      {"a\x1a\nb", {"a"}, false},
  };
  for (const Case& c : cases) {
    SettingsInput input(c.bytes);
    std::vector<std::string> lines;
    while (input.HasNext()) lines.emplace_back(ReadLine(input));
    EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(input.HasFailed(), c.failed) << testing::PrintToString(c.bytes);
    EXPECT_EQ(ReadLine(input), "");
  }
}

TEST(ReadHeaderName, TakesEverythingUpToTheFirstClosingBracket) {
  struct Case {
    std::string bytes;  // what follows the header's '['
    std::string name;
    std::string next;  // the rest of the line after the ']', as ReadLine gives it
    bool failed;
  } cases[] = {
      {"Sound]\nx", "Sound", "", false},
      {"Sound]x=1\n", "Sound", "x=1", false},
      {"a]b]\n", "a", "b]", false},                  // the first ']' closes it
      {"two\r\nlines]\n", "two\nlines", "", false},  // a CR LF in it is one LF
      {"lone\rcr\r]\n", "lone\rcr\r", "", false},    // a lone CR stays
      {"a\0b]\n"s, "a\0b"s, "", false},              // a NUL is part of the name here
      {" blanks ]\n", " blanks ", "", false},        // untrimmed
      {"]\n", "", "", false},
      {"no close\n", "", "", true},
      {"cut\x1a]\n", "", "", true},  // 0x1A ends the file before the ']'
      {"", "", "", true},
  };
  for (const Case& c : cases) {
    SettingsInput input(c.bytes);
    std::string name = "previous";
    ReadHeaderName(input, name);
    EXPECT_EQ(name, c.name) << testing::PrintToString(c.bytes);
    EXPECT_EQ(input.HasFailed(), c.failed) << testing::PrintToString(c.bytes);
    EXPECT_EQ(ReadLine(input), c.next) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
