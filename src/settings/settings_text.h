#pragma once

#include <cstddef>
#include <string_view>

// Byte-level rules shared by the settings model, its reader and its file unit: where a file and a
// text end, and what counts as a blank.
namespace settings_text {

// The byte that ends a settings file: neither it nor anything after it is part of the settings.
inline constexpr char kEndOfFile = '\x1a';

// A text handed in ends at its first NUL byte.
inline std::string_view CutAtNul(std::string_view text) {
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// The blanks that trimming removes: 0x09 to 0x0D and 0x20, nothing else.
inline bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// ASCII letters in upper case; every other byte unchanged.
inline unsigned char FoldAscii(unsigned char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

}  // namespace settings_text
