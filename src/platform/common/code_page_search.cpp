#include "platform/code_page.h"

namespace platform {

std::ptrdiff_t FindText(std::string_view text, std::string_view needle, std::size_t start) {
  if (needle.empty() || start > text.size()) return -1;
  // Each occurrence of the bytes, in turn, counts when the walk by characters from start meets
  // its first byte; one that begins inside a double-byte character does not.
  std::size_t walked = start;
  for (std::size_t found = text.find(needle, start); found != std::string_view::npos;
       found = text.find(needle, walked)) {
    while (walked < found) walked += CharacterLength(text, walked);
    if (walked == found) return static_cast<std::ptrdiff_t>(found);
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
