#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Services of the system's ANSI code page. On POSIX the code page is single-byte and
// ASCII-compatible, and only ASCII letters have cases; on Windows it is the system's own,
// double-byte code pages included.
namespace platform {

// True when byte starts a double-byte character of the code page.
bool IsLeadByte(unsigned char byte);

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
