#include <memory>

#include "platform/code_page.h"
#include "posix/ansi_code_page.h"
#include "posix/locale_code_page.h"

// The texts are bytes of the ANSI code page that Wine would give the game in this locale; case
// rules are Windows' simple upper case of each character, applied to its UTF-16 form.
namespace platform {
namespace posix {
namespace {
// Made at the first use, once even when threads use it at once (a run reads aircraft files on
// several); only a test puts another in its place.
std::unique_ptr<code_pages::CodePage>& Active() {
  static std::unique_ptr<code_pages::CodePage> active =
      std::make_unique<code_pages::CodePage>(SystemAnsiCodePage());
  return active;
}
}  // namespace

const code_pages::CodePage& AnsiCodePage() {
  if (!Active()) Active() = std::make_unique<code_pages::CodePage>(SystemAnsiCodePage());
  return *Active();
}

void UseAnsiCodePageForTesting(unsigned codePage) {
  Active() = codePage == 0 ? nullptr : std::make_unique<code_pages::CodePage>(codePage);
}
}  // namespace posix

unsigned AnsiCodePageNumber() { return posix::AnsiCodePage().Number(); }

bool IsLeadByte(unsigned char byte) { return posix::AnsiCodePage().IsLeadByte(byte); }

std::string UpperCase(std::string_view text) {
  const code_pages::CodePage& page = posix::AnsiCodePage();
  std::u16string units;
  std::string upper;
  const auto upperUnits = [&units] {
    for (char16_t& unit : units) unit = code_pages::UpperCaseUnit(unit);
  };
  if (page.ToUtf16(text, units)) {
    upperUnits();
    if (page.FromUtf16(units, upper)) return upper;
  }
  // Character by character: one that does not convert, or whose upper case the code page cannot
  // write, stays as it is.
  upper.assign(text);
  std::string converted;
  for (std::size_t i = 0; i < upper.size();) {
    const std::size_t length = CharacterLength(upper, i);
    if (page.ToUtf16(std::string_view(upper).substr(i, length), units)) {
      upperUnits();
      if (page.FromUtf16(units, converted) && converted.size() == length) {
        upper.replace(i, length, converted);
      }
    }
    i += length;
  }
  return upper;
}

bool EqualIgnoringCaseLocale(std::string_view a, std::string_view b) {
  const code_pages::CodePage& page = posix::AnsiCodePage();
  std::u16string unitsA;
  std::u16string unitsB;
  if (!page.ToUtf16(a, unitsA) || !page.ToUtf16(b, unitsB)) return false;
  if (unitsA.size() != unitsB.size()) return false;
  for (std::size_t i = 0; i < unitsA.size(); ++i) {
    if (code_pages::UpperCaseUnit(unitsA[i]) != code_pages::UpperCaseUnit(unitsB[i])) return false;
  }
  return true;
}

}  // namespace platform
