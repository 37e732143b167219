#pragma once

#include <cstdio>
#include <string>

namespace platform::posix {

// A message box on the terminal: the caption and the text go to out (every line break of the text,
// LF, CR or LF CR, shown as one), then one line is read from in. Yes/No boxes answer Yes to an
// empty line or to y / yes in any case, No to anything else, to the end of input and to a line
// longer than 4,096 bytes (blanks included); an OK box waits for a line or the end of input.
int ShowTerminalDialog(const std::string& caption, const char* text, unsigned type, std::FILE* in,
                       std::FILE* out);

// The text with each line break (LF CR, CR LF, LF or CR) as one LF.
std::string NormalizeLineBreaks(std::string_view text);

}  // namespace platform::posix
