#include "platform/code_page.h"

namespace platform {

std::size_t CharacterLength(std::string_view text, std::size_t at) {
  return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
                 text[at + 1] != '\0'
             ? 2
             : 1;
}

std::ptrdiff_t FindText(std::string_view text, std::string_view needle, std::size_t start) {
  if (needle.empty() || start > text.size()) return -1;
  for (std::size_t i = start; i < text.size();) {
    if (text.compare(i, needle.size(), needle) == 0) return static_cast<std::ptrdiff_t>(i);
    // A lead byte and its trail are one character; a lead byte at the very end stands alone.
    i += (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
  }
  return -1;
}

std::ptrdiff_t FindLastChar(std::string_view text, char ch) {
  std::ptrdiff_t last = -1;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ch) last = static_cast<std::ptrdiff_t>(i);
    i += (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
  }
  return last;
}

}  // namespace platform
