/*
 * Counts separators in a text and cuts out what follows the nth one. Each search resumes one byte
 * after the last match's start, so matches may overlap.
 */
#include "paths/path_text.h"

#include "platform/code_page.h"

int CountOccurrences(std::string_view text, std::string_view separator) {
  if (text.empty()) return -1;
  int count = 0;
  std::size_t start = 0;
  for (std::size_t round = 0; round < text.size() && start != text.size(); ++round) {
    const std::ptrdiff_t found = platform::FindText(text, separator, start);
    if (found < 0) break;
    ++count;
    start = static_cast<std::size_t>(found) + 1;
  }
  return count;
}

void TailAfterOccurrence(std::string_view text, int n, std::string_view separator,
                         std::string& result) {
  if (text.empty()) return;
  std::ptrdiff_t found = n >= 1 ? platform::FindText(text, separator, 0) : -1;
  for (int i = 1; i < n && found >= 0; ++i) {
    found = platform::FindText(text, separator, static_cast<std::size_t>(found) + 1);
  }
  // With n below 1 or fewer than n matches, the whole text is the result.
  if (found < 0) {
    result = text;
    return;
  }
  result = text.substr(static_cast<std::size_t>(found) + 1);
}
