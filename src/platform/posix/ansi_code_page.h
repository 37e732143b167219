#pragma once

#include "code_pages/code_page_tables.h"

namespace platform::posix {

// The ANSI code page that the program's texts are in: the one Wine would choose for the
// environment's locale, taken at the first call.
const code_pages::CodePage& AnsiCodePage();

// Makes codePage the ANSI code page from now on; 0 returns to the environment's. Tests only.
void UseAnsiCodePageForTesting(unsigned codePage);

}  // namespace platform::posix
