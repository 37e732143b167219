#include "posix/terminal_encoding.h"

#include <langinfo.h>
#include <strings.h>

#include <clocale>

namespace platform::posix {
namespace {

constexpr unsigned kUtf8CodePage = 65001;

bool IsPrintableAscii(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

// C0, DEL and C1: characters that would move the cursor, ring, or start an escape sequence.
bool IsControl(char16_t unit) { return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F); }

void AppendEscaped(std::string& shown, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0x0F];
  }
}

// The length of the UTF-8 sequence that byte would start, 1 for a byte that starts none.
std::size_t Utf8SequenceLength(unsigned char byte) {
  if (byte >= 0xF0) return 4;
  if (byte >= 0xE0) return 3;
  if (byte >= 0xC0) return 2;
  return 1;
}

std::optional<bool>& TestTerminal() {
  static std::optional<bool> utf8;
  return utf8;
}

}  // namespace

bool EnvironmentLocaleIsUtf8() {
  const char* current = ::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  bool utf8 = false;
  if (::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = ::nl_langinfo(CODESET);
    utf8 = codeset != nullptr &&
           (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "UTF8") == 0);
  }
  ::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

bool TerminalIsUtf8() {
  if (TestTerminal()) return *TestTerminal();
  static const bool utf8 = EnvironmentLocaleIsUtf8();
  return utf8;
}

void UseUtf8TerminalForTesting(std::optional<bool> utf8) { TestTerminal() = utf8; }

std::string TerminalTextOf(std::string_view codePageText, const code_pages::CodePage& page,
                           bool utf8Terminal) {
  if (page.Number() == kUtf8CodePage) return TerminalTextOfUtf8(codePageText, utf8Terminal);
  std::string shown;
  shown.reserve(codePageText.size());
  std::u16string units;
  std::string encoded;
  for (std::size_t at = 0; at < codePageText.size();) {
    // By characters, as Windows steps through the text: a lead byte at the end or before a NUL
    // is a character of its own.
    const auto byte = static_cast<unsigned char>(codePageText[at]);
    const std::size_t length = byte >= 0x80 && at + 1 < codePageText.size() &&
                                       codePageText[at + 1] != '\0' && page.IsLeadByte(byte)
                                   ? 2
                                   : 1;
    const std::string_view character = codePageText.substr(at, length);
    at += length;
    if (length == 1 && IsPrintableAscii(byte) && page.KeepsAscii()) {
      shown += character;
    } else if (utf8Terminal && page.ToUtf16(character, units) && units.size() == 1 &&
               !IsControl(units[0]) && code_pages::Utf16ToUtf8(units, encoded)) {
      shown += encoded;
    } else {
      AppendEscaped(shown, character);
    }
  }
  return shown;
}

std::string TerminalTextOfUtf8(std::string_view diskText, bool utf8Terminal) {
  std::string shown;
  shown.reserve(diskText.size());
  std::u16string units;
  for (std::size_t at = 0; at < diskText.size();) {
    const auto byte = static_cast<unsigned char>(diskText[at]);
    const std::size_t length = Utf8SequenceLength(byte);
    if (IsPrintableAscii(byte)) {
      shown += diskText[at];
    } else if (utf8Terminal && length > 1 && at + length <= diskText.size() &&
               code_pages::Utf8ToUtf16(diskText.substr(at, length), units) &&
               !(units.size() == 1 && IsControl(units[0]))) {
      shown += diskText.substr(at, length);
      at += length;
      continue;
    } else {
      // A byte that starts no valid character: the bytes after it are looked at anew.
      AppendEscaped(shown, diskText.substr(at, 1));
    }
    ++at;
  }
  return shown;
}

}  // namespace platform::posix
