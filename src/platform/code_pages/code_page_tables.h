#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The ANSI code pages that Windows may give the game, as data: the bytes of each code page and the
// UTF-16 units they stand for, and the simple upper case of UTF-16 units, as Windows converts and
// upper-cases them. Nothing here asks the system; the Linux build converts names with it.
namespace platform::code_pages {

// Codes first .. first + count - 1 stand for the units value .. value + count - 1, or, for a
// literal segment, for the count units that begin at literals[value]. A double-byte code is its
// lead byte times 256 plus its trail byte.
struct Segment {
  std::uint16_t first;
  std::uint16_t count;
  std::uint16_t value;
  bool literal;
};
// The code written for a unit that several codes read as.
struct Preference {
  std::uint16_t unit;
  std::uint16_t code;
};
struct ByteRange {
  std::uint8_t low;
  std::uint8_t high;
};
// Units first, first + stride, ... up to last upper-case to the unit plus delta (modulo 2^16).
struct CaseRange {
  std::uint16_t first;
  std::uint16_t last;
  std::uint16_t stride;
  std::uint16_t delta;
};
struct CodePageData {
  unsigned codePage;
  std::span<const Segment> segments;
  std::span<const std::uint16_t> literals;
  std::span<const Preference> preferences;
  std::span<const ByteRange> leads;  // empty for a single-byte code page
};

// The data of a code page, or null for one that is not in the tables.
const CodePageData* FindCodePageData(unsigned codePage);
std::span<const CaseRange> UpperCaseRanges();

// A Windows locale (language[-Script][-TERRITORY]) and its ANSI code page.
struct LocaleCodePage {
  std::string_view name;
  unsigned codePage;
};
// The locales whose ANSI code page is not 1252, sorted by name without regard to ASCII case.
std::span<const LocaleCodePage> LocaleCodePages();

// The simple upper case of one UTF-16 unit, as Windows upper-cases it; the unit itself when it
// has none (surrogates among them).
char16_t UpperCaseUnit(char16_t unit);

// Strict UTF-8: false for an overlong form, an encoded surrogate, a code point above U+10FFFF or a
// cut sequence. Code points above U+FFFF become surrogate pairs.
bool Utf8ToUtf16(std::string_view text, std::u16string& units);
// False for a lone surrogate.
bool Utf16ToUtf8(std::u16string_view units, std::string& text);

// One code page, ready to convert: code page 65001 is UTF-8, every other one comes from its data.
class CodePage {
 public:
  // The code page of that number; one that is not in the tables gives 1252.
  explicit CodePage(unsigned codePage);
  unsigned Number() const { return m_number; }

  bool IsLeadByte(unsigned char byte) const { return m_lead[byte]; }
  // True when every byte below 0x80 is the character of that code and back: a text of such bytes
  // is then the same bytes in UTF-8 (true of every code page here; checked on the data).
  bool KeepsAscii() const { return m_keepsAscii; }
  // The units of text; false when it holds a byte or a pair of bytes that the code page leaves
  // undefined, a lead byte at the end among them.
  bool ToUtf16(std::string_view text, std::u16string& units) const;
  // The text of units; false when one of them has no code of its own (no nearest character is
  // put in its place).
  bool FromUtf16(std::u16string_view units, std::string& text) const;

 private:
  static constexpr std::uint16_t kNone = 0xFFFF;  // no code page here maps to or from U+FFFF
  unsigned m_number;
  bool m_utf8 = false;
  bool m_keepsAscii = true;
  bool m_lead[256] = {};
  std::vector<std::uint16_t> m_toUnit;  // by code: 256 entries, or 65,536 for a double-byte page
  std::vector<std::uint16_t> m_toCode;  // by unit: 65,536 entries
};

}  // namespace platform::code_pages
