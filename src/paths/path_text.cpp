/*
 * Works on path text alone and looks nothing up on disk. Two functions step through separator
 * matches with platform::FindText, to count them or to cut the text after one. The third splits a
 * path into elements, cancels the dot ones and joins the rest with backslashes.
 */
#include "paths/path_text.h"

#include <vector>

#include "platform/code_page.h"

int CountOccurrences(std::string_view text, std::string_view separator) {
  if (text.empty()) return -1;
  int count = 0;
  std::size_t start = 0;
  for (std::size_t round = 0; round < text.size() && start != text.size(); ++round) {
    const std::ptrdiff_t found = platform::FindText(text, separator, start);
    if (found < 0) break;
    ++count;
    // Moving on by one byte, not the separator's length, lets overlaps count: "aa" in "aaa" is
    // found at 0 and 1.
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
  if (found < 0) {
    result = text;
    return;
  }
  result = text.substr(static_cast<std::size_t>(found) + 1);
}

std::string WithoutDotElements(std::string_view path) {
  std::vector<std::string_view> elements;
  const bool rooted = !path.empty() && (path.front() == '\\' || path.front() == '/');
  bool separatorLast = false;
  std::size_t start = 0;
  // For "..\a\..\..\b" this keeps "..", adds "a", removes it again, keeps another ".." and adds
  // "b".
  const auto take = [&](std::size_t end) {
    const std::string_view element = path.substr(start, end - start);
    if (element.empty() || element == ".") return;
    if (element != "..") {
      elements.push_back(element);
    } else if (elements.empty() || elements.back() == "..") {
      if (!rooted) elements.push_back(element);
    } else if (elements.back().back() != ':') {
      // A drive ("C:") begins the path as a separator at the start does: nothing climbs above it.
      elements.pop_back();
    }
  };
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t length = platform::CharacterLength(path, i);
    separatorLast = length == 1 && (path[i] == '\\' || path[i] == '/');
    if (separatorLast) {
      take(i);
      start = i + 1;
    }
    // Steps over whole characters, so a trail byte 0x5C is never tested as a separator.
    i += length;
  }
  take(path.size());
  std::string whole = rooted ? "\\" : "";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) whole += '\\';
    whole += elements[i];
  }
  // Without the emptiness test, "a\..\" would turn into the rooted "\".
  if (separatorLast && !elements.empty()) whole += '\\';
  return whole;
}
