#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/code_page.h"

namespace {

// The double-byte run of the tests sets SOUNDSETUP_EXPECT_CODE_PAGE: a Wine that ignored the
// locale asked for would skip every double-byte case and pass for nothing.
TEST(DoubleByteRun, HasTheCodePageAsked) {
  const char* expected = std::getenv("SOUNDSETUP_EXPECT_CODE_PAGE");
  if (expected == nullptr) GTEST_SKIP() << "no code page asked for in this run";
  ASSERT_EQ(platform::AnsiCodePageNumber(), static_cast<unsigned>(std::atoi(expected)))
      << "the run did not get the ANSI code page it asked for: check the locale given to Wine";
  EXPECT_TRUE(platform::IsLeadByte(0x81));
}

// Code page 932: 0x95 0x5C is one kanji whose second byte is a backslash; 0x82 0x81 is the
// full-width small a, 0x82 0x60 the full-width capital A, 0x82 0x61 the full-width capital B
// (its second byte is an ASCII a).
class CodePageDoubleByte : public testing::Test {
 protected:
  void SetUp() override {
    if (!platform::IsLeadByte(0x81)) GTEST_SKIP() << "the code page is not double-byte";
  }
};

TEST_F(CodePageDoubleByte, SearchesNeverStartInsideACharacter) {
  const std::string kanji = "\x95\x5C";
  EXPECT_EQ(platform::FindText(kanji, "\\"), -1);
  EXPECT_EQ(platform::FindText(kanji + "\\x", "\\"), 2);
  EXPECT_EQ(platform::FindText("a" + kanji + "\\", "\\", 1), 3);
  EXPECT_EQ(platform::FindLastChar("D:\\" + kanji, '\\'), 2);
  EXPECT_EQ(platform::FindLastChar(kanji, '\\'), -1);
}

// One rule for every walk by characters, the one Windows' CharNext follows: a lead byte pairs
// with the byte after it unless the text ends there or that byte is NUL.
TEST_F(CodePageDoubleByte, StepsByCharactersAsCharNextDoes) {
  struct Case {
    std::string text;
    std::size_t at;
    std::size_t length;
  };
  const Case cases[] = {
      {"\x95\x5C", 0, 2}, {"a\x95\x5C", 1, 2}, {"\x95", 0, 1}, {std::string("\x95\0x", 3), 0, 1},
      {"\xB1\x5C", 0, 1},  // a half-width katakana is one byte
      {"ab", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::CharacterLength(c.text, c.at), c.length) << c.text << " at " << c.at;
  }
  // The searches step the same way: a NUL after a lead byte is a character of its own.
  EXPECT_EQ(platform::FindText(std::string("\x95\0", 2), std::string(1, '\0')), 1);
  EXPECT_EQ(platform::FindLastChar(std::string("\x95\0", 2), '\0'), 1);
}

TEST_F(CodePageDoubleByte, UpperCasesCharactersAsUnits) {
  struct Case {
    std::string text;
    std::string upper;
  };
  const Case cases[] = {
      {"\x82\x81", "\x82\x60"},  // full-width small a
      {"\x82\x61", "\x82\x61"},  // its trail byte is no ASCII a
      {"soundlist\x95\x5Cini", "SOUNDLIST\x95\x5CINI"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::UpperCase(c.text), c.upper) << c.text;
}

TEST_F(CodePageDoubleByte, ComparesIgnoringCaseAfterConversion) {
  EXPECT_TRUE(platform::EqualIgnoringCaseLocale("\x82\x81", "\x82\x60"));
  EXPECT_TRUE(platform::EqualIgnoringCaseLocale("soundlist.ini\x95\x5C", "SOUNDLIST.INI\x95\x5C"));
  EXPECT_FALSE(platform::EqualIgnoringCaseLocale("\x82\x61", "\x82\x41"));
  // A lead byte without its trail byte does not convert: never equal, not even to itself.
  EXPECT_FALSE(platform::EqualIgnoringCaseLocale("a\x81", "a\x81"));
  EXPECT_TRUE(platform::EqualIgnoringCaseLocale("", ""));
  EXPECT_FALSE(platform::EqualIgnoringCaseLocale("", "a"));
}

// The code page of the C locale, on Windows (a Wine prefix's default) as on Linux: letters beyond
// ASCII have cases too.
TEST(CodePageWestern, MapsLettersBeyondAscii) {
  if (platform::AnsiCodePageNumber() != 1252) GTEST_SKIP() << "the code page is not 1252";
  EXPECT_FALSE(platform::IsLeadByte(0x81));
  EXPECT_EQ(platform::UpperCase("caf\xE9.ini"), "CAF\xC9.INI");
  EXPECT_TRUE(platform::EqualIgnoringCaseLocale("caf\xE9", "CAF\xC9"));
  EXPECT_FALSE(platform::EqualIgnoringCaseLocale("cafe", "CAF\xC9"));
}

}  // namespace
