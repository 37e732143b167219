#pragma once

#include <cstddef>
#include <string_view>

#include "platform/code_page.h"

// Byte-level rules shared by the settings model and its reader: where a text ends, where a
// character of the code page ends, and what counts as a blank.
namespace settings_text {

// A text handed in ends at its first NUL byte.
inline std::string_view CutAtNul(std::string_view text) {
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// The length in bytes of the character that starts at position i (i < text.size()): 2 for a
// lead byte of a double-byte code page followed by another byte of the text that is not NUL,
// 1 otherwise. Every lead byte of the system's code pages is 0x80 or above, so ASCII never asks
// the code page.
inline std::size_t CharLength(std::string_view text, std::size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80 || i + 1 >= text.size() || text[i + 1] == '\0') return 1;
  return platform::IsLeadByte(byte) ? 2 : 1;
}

// The blanks that trimming removes: 0x09 to 0x0D and 0x20, nothing else.
inline bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// ASCII letters in upper case; every other byte unchanged.
inline unsigned char FoldAscii(unsigned char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

}  // namespace settings_text
