#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Byte-level rules shared by the settings model and its reader: where a text ends, where a
// character of the code page ends, and what counts as a blank.
namespace settings_text {

// Bit 7 of each byte of word that is 0, and maybe of bytes after the first such (never before).
inline std::uint64_t ZeroBytes(std::uint64_t word) {
  return (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
}

// A text handed in ends at its first NUL byte. Names and values are mostly short: those are
// looked through eight bytes at a time without a call.
inline std::string_view CutAtNul(std::string_view text) {
  const std::size_t size = text.size();
  if (size >= 8 && size <= 16) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, text.data(), 8);
    std::memcpy(&tail, text.data() + size - 8, 8);
    if (std::endian::native == std::endian::little) {
      if (const std::uint64_t zeros = ZeroBytes(head)) {
        return text.substr(0, static_cast<std::size_t>(std::countr_zero(zeros)) / 8);
      }
      if (const std::uint64_t zeros = ZeroBytes(tail)) {
        return text.substr(0, size - 8 + static_cast<std::size_t>(std::countr_zero(zeros)) / 8);
      }
      return text;
    }
  }
  const std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// True when a and b hold the same bytes; short texts are compared without a call.
inline bool SameBytes(std::string_view a, std::string_view b) {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  if (size >= 8 && size <= 16) {
    std::uint64_t a1, a2, b1, b2;
    std::memcpy(&a1, a.data(), 8);
    std::memcpy(&a2, a.data() + size - 8, 8);
    std::memcpy(&b1, b.data(), 8);
    std::memcpy(&b2, b.data() + size - 8, 8);
    return ((a1 ^ b1) | (a2 ^ b2)) == 0;
  }
  return size == 0 || std::memcmp(a.data(), b.data(), size) == 0;
}

// The blanks that trimming removes: 0x09 to 0x0D and 0x20, nothing else.
inline bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// ASCII letters in upper case; every other byte unchanged.
inline unsigned char FoldAscii(unsigned char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

}  // namespace settings_text
