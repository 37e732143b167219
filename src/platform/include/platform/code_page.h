#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Services of the system's ANSI code page, double-byte code pages included: on Windows the
// system's own; on POSIX the one Wine would give the game in the player's locale, with Windows'
// conversion and case rules.
namespace platform {

// The number of the ANSI code page (1252, 932, ...).
unsigned AnsiCodePageNumber();

// True when byte starts a double-byte character of the code page.
bool IsLeadByte(unsigned char byte);

// The length in bytes of the character that starts at text[at]: 2 for a lead byte followed by a
// byte other than NUL, else 1. This is how Windows steps through code-page text (CharNext): a lead
// byte at the end of the text or before a NUL is a character of its own. Every walk through
// code-page text by characters steps by it, so that a trail byte (0x5C in the kanji 0x95 0x5C)
// never counts as a character of its own. Every lead byte of the code pages is 0x80 or above, so
// ASCII never asks the code page. REQUIRES: at < text.size().
inline std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80 || at + 1 >= text.size() || text[at + 1] == '\0') return 1;
  return IsLeadByte(byte) ? 2 : 1;
}

// The position of the first occurrence of needle in text at or after start, stepping through text
// character by character from start, so that an occurrence never begins at the second byte of a
// double-byte character. -1 when there is none, also when start is past the end. needle is
// non-empty.
std::ptrdiff_t FindText(std::string_view text, std::string_view needle, std::size_t start = 0);

// The position of the last occurrence of the single-byte character ch in text (multibyte-aware), or
// -1.
std::ptrdiff_t FindLastChar(std::string_view text, char ch);

// The text upper-cased by the code page's own case mapping; a double-byte character is upper-cased
// as one unit.
std::string UpperCase(std::string_view text);

// The locale-aware case-insensitive comparison of two texts of the code page: true when equal.
// A text that does not convert from the code page never compares equal.
bool EqualIgnoringCaseLocale(std::string_view a, std::string_view b);

}  // namespace platform
