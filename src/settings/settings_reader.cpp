#include "settings/settings_reader.h"

#include <string>

#include "settings/settings_document.h"
#include "settings/settings_text.h"

using settings_text::CharLength;
using settings_text::CutAtNul;
using settings_text::IsBlank;

namespace {

constexpr char kEndOfFile = '\x1a';

// The position of the line's first '=' that is a character of its own (never the second byte
// of a double-byte character), looking no further than a NUL; npos when there is none.
std::size_t FindEquals(std::string_view line) {
  for (std::size_t i = 0; i < line.size() && line[i] != '\0'; i += CharLength(line, i)) {
    if (line[i] == '=') return i;
  }
  return std::string_view::npos;
}

// text without the blanks at either end. The second byte of a double-byte character is never
// a blank.
std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (end == text.size() || static_cast<unsigned char>(text[end - 1]) < 0x80) {
    return text.substr(begin, end - begin);
  }
  // The blank after a byte of 0x80 or above may belong to a double-byte character: walk the
  // characters from the start to find where the last one that is no blank ends.
  end = begin;
  for (std::size_t i = begin; i < text.size();) {
    const std::size_t length = CharLength(text, i);
    if (length > 1 || !IsBlank(text[i])) end = i + length;
    i += length;
  }
  return text.substr(begin, end - begin);
}

// The trimmed key and value of an entry line; false for a line that holds none: blank lines,
// comments (by their very first byte) and lines without '='.
bool SplitEntryLine(std::string_view line, std::string_view& key, std::string_view& value) {
  if (line.empty() || line[0] == '\0') return false;
  if (line[0] == ';' || line[0] == '/' || line[0] == '\'') return false;
  const std::size_t equals = FindEquals(line);
  if (equals == std::string_view::npos) return false;
  key = Trim(line.substr(0, equals));
  value = Trim(line.substr(equals + 1));
  return true;
}

}  // namespace

SettingsInput::SettingsInput(std::string_view bytes)
    : m_bytes(bytes.substr(0, bytes.find(kEndOfFile))) {}

std::string_view ReadLine(SettingsInput& input) {
  if (input.m_failed) return {};
  const std::string_view bytes = input.m_bytes;
  const std::size_t start = input.m_position;
  std::size_t end = start;
  while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
  input.m_position = end;
  input.m_taken = 0;
  if (end < bytes.size()) {
    // LF, or CR LF taken as one LF: the line end. A lone CR swallows the character after it.
    if (input.Take() == '\r') input.Skip();
  }
  return bytes.substr(start, end - start);
}

void ReadHeaderName(SettingsInput& input, std::string& name) {
  name.clear();
  if (input.m_failed) return;
  const std::string_view rest = input.m_bytes.substr(input.m_position);
  const std::size_t close = rest.find(']');
  if (close == std::string_view::npos) {
    // Taking character after character would reach the end and fail there.
    input.m_position = input.m_bytes.size();
    input.m_failed = true;
    return;
  }
  // The name's characters as the input gives them: a CR LF in it is one LF. (A CR just before
  // the ']' is not followed by LF, so it stays a CR.)
  const std::string_view raw = rest.substr(0, close);
  for (std::size_t start = 0;;) {
    const std::size_t pair = raw.find("\r\n", start);
    if (pair == std::string_view::npos) {
      name.append(raw.substr(start));
      break;
    }
    name.append(raw.substr(start, pair - start)).push_back('\n');
    start = pair + 2;
  }
  input.m_position += close + 1;
  input.m_taken = 0;
}

int ReadSettings(std::string_view bytes, CSettingsDocument& document) {
  SettingsInput input(bytes);
  std::string section;
  std::string_view sectionName;  // the current section as SetValue takes it: cut at its NUL
  while (input.HasNext()) {
    if (input.Take() == '[') {
      // The character after the ']' is dropped unseen, and the rest of its line is an entry
      // line, never a header.
      ReadHeaderName(input, section);
      sectionName = CutAtNul(section);
      input.Skip();
    } else {
      input.GiveBack();
    }
    std::string_view key;
    std::string_view value;
    if (SplitEntryLine(ReadLine(input), key, value)) {
      // The key holds no NUL: the search for '=' stops at the first one.
      document.StoreValueOf(sectionName, key, CutAtNul(value));
    }
  }
  return input.HasFailed() ? 0 : 1;
}
