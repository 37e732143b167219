#pragma once

#include <cstddef>
#include <string_view>

// Byte-level rules shared by the settings model and its reader: where a text ends, where a
// character of the code page ends, and what counts as a blank.
namespace settings_text {

// A text handed in ends at its first NUL byte.
inline std::string_view CutAtNul(std::string_view text) {
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// True when a and b hold the same bytes.
inline bool SameBytes(std::string_view a, std::string_view b) { return a == b; }

// The blanks that trimming removes: 0x09 to 0x0D and 0x20, nothing else.
inline bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// ASCII letters in upper case; every other byte unchanged.
inline unsigned char FoldAscii(unsigned char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

}  // namespace settings_text
