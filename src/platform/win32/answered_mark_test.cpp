#include "win32/answered_mark.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only the mark, alone on the command line, is the copy's: anything else is no command line of
// the program's, and the question is asked.
TEST(AnsweredMark, OnlyTheMarkAloneIsTheMark) {
  const std::string mark = platform::kAnsweredMark;
  const struct {
    std::string commandLine;
    bool marked;
  } cases[] = {
      {mark, true},
      {"  " + mark + " \t", true},
      {"", false},
      {"   ", false},
      {mark + " " + mark, false},
      {mark + " --help", false},
      {"--help " + mark, false},
      {"\"" + mark + "\"", false},
      {mark.substr(0, mark.size() - 1), false},
      {mark + "s", false},
      {"/SOUNDSETUP-ANSWERED-YES", false},
      {std::string(mark) + '\0' + "x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::IsAnsweredMark(c.commandLine), c.marked) << "[" << c.commandLine << "]";
  }
}

}  // namespace
