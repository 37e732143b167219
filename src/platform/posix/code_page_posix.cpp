#include "platform/code_page.h"
#include "posix/windows_path.h"

// The code page here is single-byte and ASCII-compatible: only ASCII letters have cases, and names
// in UTF-8 pass through untouched.
namespace platform {

bool IsLeadByte(unsigned char /*byte*/) { return false; }

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool EqualIgnoringCaseLocale(std::string_view a, std::string_view b) {
  return posix::EqualIgnoringAsciiCase(a, b);
}

}  // namespace platform
