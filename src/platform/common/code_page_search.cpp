#include "platform/code_page.h"

namespace platform {

std::ptrdiff_t FindText(std::string_view text, std::string_view needle, std::size_t start) {
  if (needle.empty() || start > text.size()) return -1;
  for (std::size_t i = start; i < text.size();) {
    if (text.compare(i, needle.size(), needle) == 0) return static_cast<std::ptrdiff_t>(i);
    i += CharacterLength(text, i);
  }
  return -1;
}

std::ptrdiff_t FindLastChar(std::string_view text, char ch) {
  std::ptrdiff_t last = -1;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ch) last = static_cast<std::ptrdiff_t>(i);
    i += CharacterLength(text, i);
  }
  return last;
}

}  // namespace platform
