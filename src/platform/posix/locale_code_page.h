#pragma once

#include <string>
#include <string_view>

// The ANSI code page that Wine gives a Windows program in the player's locale, so that the Linux
// build reads the game's names in the code page the Windows build sees under Wine.
namespace platform::posix {

// The locale name Wine goes by: the C library's locale for character types when the locale that
// the environment names is installed (LC_ALL, else LC_CTYPE, else LANG; unset or empty ones
// skipped), else, and also when that is "C", LC_ALL as it stands. Null texts are unset.
std::string WineLocaleName(const char* lcAll, const char* lcCtype, const char* lang,
                           bool installed);

// The ANSI code page of a locale name such as ru_RU.UTF-8 or sr_RS.UTF-8@latin: Windows' own
// choice for the locale of that language (and territory, and script by modifier), 65001 for a
// locale Windows gives no ANSI code page, 1252 for C, POSIX, an empty name and every locale
// Windows does not know.
unsigned CodePageOfLocale(std::string_view unixName);

// The code page of this process's environment, taken once.
unsigned SystemAnsiCodePage();

}  // namespace platform::posix
