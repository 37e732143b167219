/*
 * Pins down how separators are counted and how the text after the nth one is cut out. The two
 * functions meet at the edges: an empty text counts as -1 and leaves the result string alone,
 * while an n above the count gives the whole text.
 */
#include "app/path_text.h"

#include <gtest/gtest.h>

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

TEST(TailAfterOccurrence, GivesTheTextAfterTheNthSeparator) {
  // Five backslashes, at indexes 2, 6, 14, 23 and 27 of 28 characters: n = 4 leaves the text from
  // index 24, n = 5 leaves nothing, and n = 6 finds no such separator.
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
    // The starting text tells an empty result that was assigned, as for n = 5, from a string never
    // written.
    std::string result = "untouched";
    TailAfterOccurrence(path, c.n, "\\", result);
    EXPECT_EQ(result, c.expected) << "n = " << c.n;
  }
}

TEST(TailAfterOccurrence, LeavesTheResultAloneForAnEmptyText) {
  for (int n : {-1, 0, 1, 7}) {
    std::string result = "kept";
    TailAfterOccurrence("", n, "\\", result);
    EXPECT_EQ(result, "kept");
  }
}

TEST(TailAfterOccurrence, WithoutTheSeparatorGivesTheWholeText) {
  std::string result;
  // With no separator present, n = 1 already exceeds the count, as n = 6 does in the path above.
  TailAfterOccurrence("F16", 1, "\\", result);
  EXPECT_EQ(result, "F16");
}

}  // namespace
