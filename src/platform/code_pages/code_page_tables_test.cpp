#include "code_pages/code_page_tables.h"

#include <gtest/gtest.h>

namespace {

using platform::code_pages::CodePage;

TEST(Utf8, TakesOnlyWellFormedText) {
  struct Case {
    std::string text;
    std::u16string units;  // empty with ok false: refused
    bool ok;
  };
  const Case cases[] = {
      {"plain", u"plain", true},
      {"\xC3\x89", u"\u00C9", true},
      {"\xE8\xA1\xA8", u"\u8868", true},
      {"\xF0\x9F\x98\x80", u"\U0001F600", true},
      {"\xC3", u"", false},              // cut
      {"\xC0\x80", u"", false},          // overlong NUL
      {"\xE0\x80\xAF", u"", false},      // overlong slash
      {"\xED\xA0\x80", u"", false},      // an encoded surrogate
      {"\xF4\x90\x80\x80", u"", false},  // above U+10FFFF
      {"caf\xE9", u"", false},           // a code page's byte
      {"\x80", u"", false},
  };
  for (const Case& c : cases) {
    std::u16string units;
    EXPECT_EQ(platform::code_pages::Utf8ToUtf16(c.text, units), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(units, c.units) << c.text;
    std::string back;
    ASSERT_TRUE(platform::code_pages::Utf16ToUtf8(units, back));
    EXPECT_EQ(back, c.text);
  }
  std::string text;
  EXPECT_FALSE(platform::code_pages::Utf16ToUtf8(u"a\xD800", text));
  EXPECT_FALSE(platform::code_pages::Utf16ToUtf8(std::u16string(1, u'\xDC00') + u"a", text));
}

TEST(CodePageTables, ConvertBothWaysAndRefuseWhatTheCodePageLacks) {
  struct Case {
    unsigned codePage;
    std::string text;
    std::u16string units;
  };
  const Case cases[] = {
      {1252, "\xC9\x63lair \x80", u"\u00C9clair \u20AC"},
      {1252, "\x81", u"\u0081"},  // undefined: the control character of that number
      {1251, "\xC6\xF3\xEA", u"\u0416\u0443\u043A"},
      {1253, "\xC1", u"\u0391"},
      {932, "\x95\x5C", u"\u8868"},
      {932, "\x83\x5C", u"\u30BD"},
      {932, "\xB1", u"\uFF71"},  // a half-width katakana is one byte
      {936, "\xB1\xED", u"\u8868"},
      {949, "\xC7\xA5", u"\uD45C"},
      {950, "\xAA\xED", u"\u8868"},
      {65001, "\xE8\xA1\xA8", u"\u8868"},
  };
  for (const Case& c : cases) {
    const CodePage page(c.codePage);
    std::u16string units;
    ASSERT_TRUE(page.ToUtf16(c.text, units)) << c.codePage << " " << c.text;
    EXPECT_EQ(units, c.units) << c.codePage;
    std::string back;
    ASSERT_TRUE(page.FromUtf16(units, back)) << c.codePage;
    EXPECT_EQ(back, c.text) << c.codePage;
  }
  std::u16string units;
  std::string text;
  EXPECT_FALSE(CodePage(932).ToUtf16("a\x95", units));      // a lead byte at the end
  EXPECT_FALSE(CodePage(932).ToUtf16("\x85\x40", units));   // an undefined pair
  EXPECT_FALSE(CodePage(1252).FromUtf16(u"\u0416", text));  // no nearest character stands in
  EXPECT_FALSE(CodePage(1252).FromUtf16(u"\u0100", text));  // not even A for A macron
  EXPECT_TRUE(CodePage(932).IsLeadByte(0x95));
  EXPECT_FALSE(CodePage(932).IsLeadByte(0xB1));
  EXPECT_FALSE(CodePage(1252).IsLeadByte(0x95));
  EXPECT_EQ(CodePage(437).Number(), 1252u);  // not in the tables
}

TEST(CodePageTables, UpperCaseEachUnitAsWindowsDoes) {
  const std::pair<char16_t, char16_t> cases[] = {
      {u'a', u'A'},           {u'\u00E9', u'\u00C9'}, {u'\u00FF', u'\u0178'},
      {u'\u0436', u'\u0416'}, {u'\uFF41', u'\uFF21'}, {u'\u1F80', u'\u1F88'},
      {u'A', u'A'},           {u'\u00DF', u'\u00DF'},  // no one-character upper case
      {u'\u00B5', u'\u00B5'}, {u'\u0131', u'\u0131'},  // upper cases that lower back to another
      {u'\u03C2', u'\u03C2'}, {u'\u8868', u'\u8868'}, {u'\xD800', u'\xD800'},
  };
  for (const auto& [unit, upper] : cases) {
    EXPECT_EQ(platform::code_pages::UpperCaseUnit(unit), upper) << static_cast<unsigned>(unit);
  }
}

}  // namespace
