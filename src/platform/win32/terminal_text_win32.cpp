#include "platform/terminal_text.h"

namespace platform {

// The Windows program prints no report: its texts stay in the code page, with only the control
// bytes written out, so that a line stays one line.
std::string TerminalText(std::string_view codePageText) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(codePageText.size());
  for (const char c : codePageText) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0x0F];
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string TerminalTextOfDiskPath(std::string_view diskText) { return TerminalText(diskText); }

}  // namespace platform
