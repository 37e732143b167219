// The ANSI code page's services as the system itself gives them.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <climits>

#include "platform/code_page.h"
#include "win32/wide_path.h"

namespace platform {

namespace {

// The texts are in the system's ANSI code page, so the mapping that converts them must use the
// system locale, whose ANSI code page that is (the user's locale may name another one).
constexpr LCID kTextLocale = LOCALE_SYSTEM_DEFAULT;

bool FitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

}  // namespace

unsigned AnsiCodePageNumber() { return GetACP(); }

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

std::string UpperCase(std::string_view text) {
  if (text.empty() || !FitsInt(text.size())) return std::string(text);
  const int length = static_cast<int>(text.size());
  const int needed = LCMapStringA(kTextLocale, LCMAP_UPPERCASE, text.data(), length, nullptr, 0);
  if (needed <= 0) return std::string(text);
  std::string upper(static_cast<std::size_t>(needed), '\0');
  const int written =
      LCMapStringA(kTextLocale, LCMAP_UPPERCASE, text.data(), length, upper.data(), needed);
  if (written <= 0) return std::string(text);
  upper.resize(static_cast<std::size_t>(written));
  return upper;
}

bool EqualIgnoringCaseLocale(std::string_view a, std::string_view b) {
  std::wstring wideA;
  std::wstring wideB;
  if (!WideText(a, wideA) || !WideText(b, wideB)) return false;
  if (wideA.empty() || wideB.empty()) return wideA.empty() && wideB.empty();
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wideA.data(),
                        static_cast<int>(wideA.size()), wideB.data(),
                        static_cast<int>(wideB.size())) == CSTR_EQUAL;
}

}  // namespace platform
