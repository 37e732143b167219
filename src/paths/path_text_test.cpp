#include "paths/path_text.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace {

TEST(CountOccurrences, CountsEveryOccurrenceAndMarksAnEmptyText) {
  struct Case {
    const char* text;
    const char* separator;
    int expected;
  } cases[] = {
      {"", "\\", -1},         {"no separator here", "\\", 0},
      {"D:\\Sim\\", "\\", 2}, {"D:\\Sim\\Objects\\Aircraft\\F16\\", "\\", 5},
      {"\\\\\\", "\\", 3},    {"aaa", "aa", 2},  // overlapping occurrences all count
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountOccurrences(c.text, c.separator), c.expected) << c.text;
  }
}

TEST(WithoutDotElements, TakesOutTheClimbsAsTheSystemMakesAPathWhole) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"\\inst\\Objects\\Aircraft\\H\\..\\G\\h.dat", "\\inst\\Objects\\Aircraft\\G\\h.dat"},
      {"\\inst\\Objects\\Aircraft\\X\\..\\..\\..\\FLIGHT\\SoundList.ini",
       "\\inst\\FLIGHT\\SoundList.ini"},
      {"D:\\Sim\\.\\a/./b//c\\", "D:\\Sim\\a\\b\\c\\"},
      {"D:\\..\\..\\x", "D:\\x"},         // nothing climbs above the drive
      {"\\..\\x", "\\x"},                 // nor above the start of a rooted path
      {"..\\a\\..\\..\\b", "..\\..\\b"},  // a relative path keeps its climbs out
      {"\\inst\\a..\\.b\\c", "\\inst\\a..\\.b\\c"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutDotElements(c.path), c.expected) << c.path;
}

TEST(TailAfterOccurrence, GivesTheTextAfterTheNthSeparator) {
  const char* path = "D:\\Sim\\Objects\\Aircraft\\F16\\";
  struct Case {
    int n;
    const char* expected;
  } cases[] = {
      {1, "Sim\\Objects\\Aircraft\\F16\\"},
      {4, "F16\\"},
      {5, ""},  // the fifth backslash is the last byte
      {6, path},
      {60, path},
  };
  for (const Case& c : cases) {
    // Starting from a non-empty string proves that n = 5 really writes an empty result instead of
    // leaving the old one.
    std::string result = "untouched";
    TailAfterOccurrence(path, c.n, "\\", result);
    EXPECT_EQ(result, c.expected) << "n = " << c.n;
  }
}

// An empty text has to win over the rule for n below 1, which would otherwise replace the result
// with the empty text.
TEST(TailAfterOccurrence, LeavesTheResultAloneForAnEmptyText) {
  for (int n : {-1, 0, 1, 7}) {
    std::string result = "kept";
    TailAfterOccurrence("", n, "\\", result);
    EXPECT_EQ(result, "kept");
  }
}

TEST(TailAfterOccurrence, WithoutTheSeparatorGivesTheWholeText) {
  std::string result;
  TailAfterOccurrence("F16", 1, "\\", result);
  EXPECT_EQ(result, "F16");
}

// Runs with a double-byte code page only (code page 932: 0x95 0x5C is one kanji whose second
// byte is a backslash).
class PathTextDoubleByte : public testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so its byte pairs are never read as
  // single-byte characters.
  void SetUp() override {
    if (!platform::IsLeadByte(0x95)) GTEST_SKIP() << "the code page is not double-byte";
  }
};

TEST_F(PathTextDoubleByte, SkipsTrailBytes) {
  const std::string folder = "D:\\Sim\\\x95\x5C\\";
  EXPECT_EQ(CountOccurrences(folder, "\\"), 3);
  std::string tail;
  TailAfterOccurrence(folder, 2, "\\", tail);
  EXPECT_EQ(tail, "\x95\x5C\\");
  TailAfterOccurrence("\x95\x5C\\F16\\", 1, "\\", tail);
  EXPECT_EQ(tail, "F16\\");
  // A name ending in such a character is no element followed by a separator.
  EXPECT_EQ(WithoutDotElements("D:\\Sim\\X\\..\\\x95\x5C"), "D:\\Sim\\\x95\x5C");
}

}  // namespace
