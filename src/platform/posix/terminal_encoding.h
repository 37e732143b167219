#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "code_pages/code_page_tables.h"

// The rules of platform::TerminalText, apart from the environment: the terminal's character set
// and the code page are arguments.
namespace platform::posix {

// True when the C library's character set under the environment's locale (LC_ALL, else LC_CTYPE,
// else LANG; one that is not installed counts as C) is UTF-8. Asked anew at each call; the
// process's own locale is put back at once.
bool EnvironmentLocaleIsUtf8();

// Whether the terminal takes UTF-8: the environment's answer, taken at the first call, or the one
// a test gave.
bool TerminalIsUtf8();
// Makes TerminalIsUtf8 give utf8 from now on; none returns to the environment's. Tests only.
void UseUtf8TerminalForTesting(std::optional<bool> utf8);

// codePageText (in page; code page 65001 is UTF-8) as a terminal shows it, UTF-8 or only ASCII.
std::string TerminalTextOf(std::string_view codePageText, const code_pages::CodePage& page,
                           bool utf8Terminal);

// diskText (UTF-8 when valid) as a terminal shows it, UTF-8 or only ASCII.
std::string TerminalTextOfUtf8(std::string_view diskText, bool utf8Terminal);

}  // namespace platform::posix
