#include "win32/answered_mark.h"

namespace platform {

bool IsAnsweredMark(std::string_view commandLine) {
  constexpr std::string_view kBlanks = " \t";
  const std::size_t start = commandLine.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return false;
  const std::size_t end = commandLine.find_last_not_of(kBlanks);
  return commandLine.substr(start, end - start + 1) == kAnsweredMark;
}

}  // namespace platform
