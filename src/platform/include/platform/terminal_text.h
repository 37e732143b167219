#pragma once

#include <string>
#include <string_view>

// Texts of the game as the player's terminal can show them, for the report on the standard
// streams. What is shown is always text of the terminal's character set that keeps to its line:
// a byte that cannot be shown as a character of it is written as \xHH (two upper-case hex digits).
namespace platform {

// A text in the ANSI code page, the one the run reads the game's files in (a sound name, a value,
// a path as the program composes it). On POSIX, under a UTF-8 locale (LC_ALL, else LC_CTYPE, else
// LANG, as the C library reads them), each character becomes UTF-8; a byte or a double-byte
// character that the code page leaves undefined, or that stands for a control character (C0, DEL,
// C1), is written as \xHH for each of its bytes. Under any other locale, printable ASCII is
// written as it is and every byte of every other character as \xHH. On Windows (whose program
// prints no report) the text as it is, with each control byte as \xHH.
std::string TerminalText(std::string_view codePageText);

// The same for a text in the disk's own encoding, such as a path from PathOnDisk: on POSIX, UTF-8
// that is valid and not a control character passes under a UTF-8 locale, and every other byte is
// written as \xHH; under any other locale as TerminalText. On Windows as TerminalText.
std::string TerminalTextOfDiskPath(std::string_view diskText);

}  // namespace platform
