#include "settings_input.h"

namespace {

constexpr char kEndOfFile = '\x1a';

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
