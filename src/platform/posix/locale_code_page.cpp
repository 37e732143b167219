/*
 * Derives an ANSI code page from the locale settings of the environment. The variables and the C
 * library's answer give one locale name; that name is taken apart, rebuilt in Windows form and
 * looked up in a table, with 1252 as the result when nothing matches. Only the last function
 * touches the process's state; the other two work purely on their arguments, so they can be tested
 * with any environment.
 */
#include "posix/locale_code_page.h"

#include <clocale>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "code_pages/code_page_tables.h"

namespace platform::posix {
namespace {

// Folds ASCII letters only, so the result does not depend on the locale in force, which this code
// itself switches for a moment.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool LessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

bool Usable(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

std::string WineLocaleName(const char* lcAll, const char* lcCtype, const char* lang,
                           bool installed) {
  // Starting from "C" sends both an uninstalled locale and an environment with nothing set through
  // the last check, where LC_ALL alone decides.
  std::string name = "C";
  if (installed) {
    if (Usable(lcAll)) {
      name = lcAll;
    } else if (Usable(lcCtype)) {
      name = lcCtype;
    } else if (Usable(lang)) {
      name = lang;
    }
  }
  // The C library calls the POSIX locale C too.
  if (name == "C" || name == "POSIX") name = Usable(lcAll) ? lcAll : "";
  return name;
}

unsigned CodePageOfLocale(std::string_view unixName) {
  // language[_TERRITORY][.charset][@modifier]
  std::string_view language = unixName;
  std::string_view territory;
  std::string_view modifier;
  // The parts are cut from the right: modifier, charset, then territory. For sr_RS.UTF-8@latin
  // this leaves "sr", "RS" and "latin", which are joined below as sr-Latn-RS.
  if (const std::size_t at = language.find('@'); at != std::string_view::npos) {
    modifier = language.substr(at + 1);
    language = language.substr(0, at);
  }
  if (const std::size_t dot = language.find('.'); dot != std::string_view::npos) {
    language = language.substr(0, dot);
  }
  if (const std::size_t bar = language.find('_'); bar != std::string_view::npos) {
    territory = language.substr(bar + 1);
    language = language.substr(0, bar);
  }
  if (language.empty() || language == "C" || language == "POSIX") return 1252;
  std::string windowsName(language);
  if (modifier == "latin") windowsName += "-Latn";
  if (modifier == "cyrillic") windowsName += "-Cyrl";
  if (!territory.empty()) {
    windowsName += '-';
    windowsName += territory;
  }
  const std::span<const code_pages::LocaleCodePage> locales = code_pages::LocaleCodePages();
  // The binary search needs the table sorted by name without regard to ASCII letter case, the same
  // order that the comparison uses.
  const auto found =
      std::lower_bound(locales.begin(), locales.end(), windowsName,
                       [](const code_pages::LocaleCodePage& entry, const std::string& wanted) {
                         return LessIgnoringCase(entry.name, wanted);
                       });
  // lower_bound stops at the first entry not less than the name, which may be a different locale;
  // the reverse comparison proves that the two are equal.
  if (found != locales.end() && !LessIgnoringCase(windowsName, found->name)) {
    return found->codePage;
  }
  return 1252;
}

unsigned SystemAnsiCodePage() {
  // Whether the C library can set the locale the environment names: set it and put the
  // process's own locale back at once (newlocale would do without, but keeps memory it never
  // frees when LOCPATH is set). Asked once, before anything else reads the locale.
  const char* current = ::setlocale(LC_ALL, nullptr);
  // Copied, because the next setlocale call may overwrite the text that the pointer leads to.
  const std::string saved = current != nullptr ? current : "C";
  const bool installed = ::setlocale(LC_ALL, "") != nullptr;
  ::setlocale(LC_ALL, saved.c_str());
  return CodePageOfLocale(WineLocaleName(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                         std::getenv("LANG"), installed));
}

}  // namespace platform::posix
