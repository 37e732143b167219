/*
 * Supplies the run's settings to the conversions: both functions ask TerminalIsUtf8, while only
 * TerminalText also depends on the ANSI code page.
 */
#include "platform/terminal_text.h"
#include "posix/ansi_code_page.h"
#include "posix/terminal_encoding.h"

namespace platform {

std::string TerminalText(std::string_view codePageText) {
  return posix::TerminalTextOf(codePageText, posix::AnsiCodePage(), posix::TerminalIsUtf8());
}

std::string TerminalTextOfDiskPath(std::string_view diskText) {
  return posix::TerminalTextOfUtf8(diskText, posix::TerminalIsUtf8());
}

}  // namespace platform
