#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The name of a save's temporary file is the target's file name, then ".soundsetup-", a random part
// of six (Linux) or sixteen (Windows) letters and digits, then ".tmp".
inline constexpr std::string_view kSaveTemporaryInfix = ".soundsetup-";
inline constexpr std::string_view kSaveTemporaryEnd = ".tmp";

// True when name is the name of a temporary file of a save of the file named fileName, in either
// build's form; the file names compare without regard to ASCII letter case, since the file may
// have been saved under another case of its name. Units are chars or UTF-16 units.
template <typename Unit>
bool IsSaveTemporaryOf(std::basic_string_view<Unit> name, std::basic_string_view<Unit> fileName) {
  const auto fold = [](Unit unit) {
    return unit >= Unit('a') && unit <= Unit('z') ? static_cast<Unit>(unit - ('a' - 'A')) : unit;
  };
  const std::size_t fixed = fileName.size() + kSaveTemporaryInfix.size() + kSaveTemporaryEnd.size();
  if (fileName.empty() || name.size() <= fixed) return false;
  const std::size_t random = name.size() - fixed;
  if (random != 6 && random != 16) return false;
  for (std::size_t i = 0; i < fileName.size(); ++i) {
    if (fold(name[i]) != fold(fileName[i])) return false;
  }
  std::size_t at = fileName.size();
  for (const char c : kSaveTemporaryInfix) {
    if (name[at++] != Unit(c)) return false;
  }
  for (std::size_t i = 0; i < random; ++i, ++at) {
    const Unit unit = fold(name[at]);
    if (!((unit >= Unit('0') && unit <= Unit('9')) || (unit >= Unit('A') && unit <= Unit('Z')))) {
      return false;
    }
  }
  for (const char c : kSaveTemporaryEnd) {
    if (name[at++] != Unit(c)) return false;
  }
  return true;
}

}  // namespace platform
