#include "settings/settings_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/code_page.h"
#include "settings/byte_search.h"
#include "settings/settings_text.h"

using byte_search::FindStop;
using platform::CharacterLength;
using settings_text::IsBlank;

namespace {

// The position of the line's first '=' that is a character of its own (never the second byte
// of a double-byte character), looking no further than a NUL; npos when there is none.
std::size_t FindEquals(std::string_view line) {
  for (std::size_t i = 0; i < line.size() && line[i] != '\0'; i += CharacterLength(line, i)) {
    if (line[i] == '=') return i;
  }
  return std::string_view::npos;
}

// text without the blanks at either end. The second byte of a double-byte character is never a
// blank: when the last byte that is no blank is 0x80 or above, the blank after it may be such a
// byte, and the characters are walked to find where the last one that is no blank ends.
std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (end != text.size() && static_cast<unsigned char>(text[end - 1]) >= 0x80) {
    end = begin;
    for (std::size_t i = begin; i < text.size();) {
      const std::size_t length = CharacterLength(text, i);
      if (length > 1 || !IsBlank(text[i])) end = i + length;
      i += length;
    }
  }
  return text.substr(begin, end - begin);
}

// The first byte c at or after at, or end.
const char* Find(const char* at, const char* end, char c) {
  const void* found = std::memchr(at, c, static_cast<std::size_t>(end - at));
  return found != nullptr ? static_cast<const char*>(found) : end;
}

// The first CR or LF at or after at, or end. Each line is searched to its own end only, so that a
// text whose lines end in lone CRs is read in one pass.
const char* LineEndAt(const char* at, const char* end) {
  return std::find_if(at, end, [](char c) { return c == '\r' || c == '\n'; });
}

// The position after the character at at, which is before end: a CR LF is one character.
const char* AfterCharacter(const char* at, const char* end) {
  return at[0] == '\r' && at + 1 < end && at[1] == '\n' ? at + 2 : at + 1;
}

// The name of a header as handed on: a CR LF in it read as one LF (in copy, when it holds one),
// cut at its first NUL.
std::string_view HeaderName(std::string_view name, std::string& copy) {
  name = settings_text::CutAtNul(name);
  if (name.find("\r\n") == std::string_view::npos) return name;
  copy.clear();
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '\r' || i + 1 == name.size() || name[i + 1] != '\n') copy.push_back(name[i]);
  }
  return copy;
}

// An entry line: not empty, no comment by its very first byte, an '=' before any NUL.
void ReadEntryLine(std::string_view line, SettingsReadHandler& handler) {
  if (line.empty() || line[0] == '\0' || line[0] == ';' || line[0] == '/' || line[0] == '\'') {
    return;
  }
  const std::size_t equals = FindEquals(line);
  if (equals == std::string_view::npos) return;
  const std::string_view key = Trim(line.substr(0, equals));
  std::string_view value = line.substr(equals + 1);
  const std::size_t nul = value.find('\0');
  if (nul == std::string_view::npos) {
    handler.Entry(key, Trim(value), true);
    return;
  }
  // Trimmed, then cut at the NUL: a NUL is no blank, so only the blanks at the start go.
  value = value.substr(0, nul);
  std::size_t begin = 0;
  while (begin < value.size() && IsBlank(value[begin])) ++begin;
  handler.Entry(key, value.substr(begin), false);
}

// A line of entry text: where it ends (its CR or LF, or the end of the text) and where the next
// line begins. failed when it ends in a lone CR that is the last character of the text: the CR
// swallows the character after it, and there is none.
struct Line {
  const char* end;
  const char* next;
  bool failed;
};

// The line that ends at lineEnd, its first CR or LF or the end of the text.
Line LineEndingAt(const char* lineEnd, const char* end) {
  if (lineEnd == end) return {lineEnd, end, false};
  if (*lineEnd == '\n' || (lineEnd + 1 < end && lineEnd[1] == '\n')) {
    return {lineEnd, lineEnd + (*lineEnd == '\n' ? 1 : 2), false};
  }
  if (lineEnd + 1 == end) return {lineEnd, end, true};
  return {lineEnd, AfterCharacter(lineEnd + 1, end), false};
}

Line LineAt(const char* line, const char* end) { return LineEndingAt(LineEndAt(line, end), end); }

// The text from begin to end without the blanks at either end, for a text of ASCII bytes, where
// every byte is a character of its own.
std::string_view TrimAscii(const char* begin, const char* end) {
  while (begin != end && IsBlank(*begin)) ++begin;
  while (end != begin && IsBlank(end[-1])) --end;
  return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

// Reads the entry line at line by two searches when it is plain: no byte of 0x80 or above and no
// NUL up to its line end, and no comment. Every byte of such a line is a character of its own, so
// its first '=' is the separator and its texts need neither the character walk of their trimming
// nor a cut at a NUL. False, with nothing handed on, for any other line. (The line after a header
// may begin at the end of the text.)
bool ReadPlainEntryLine(const char* line, const char* end, SettingsReadHandler& handler,
                        Line& read) {
  if (line != end && (*line == ';' || *line == '/' || *line == '\'')) return false;
  const char* const equals = FindStop<true, '=', '\r', '\n', '\0'>(line, end);
  if (equals != end && *equals == '=') {
    const char* const lineEnd = FindStop<true, '\r', '\n', '\0'>(equals + 1, end);
    if (lineEnd != end && *lineEnd != '\r' && *lineEnd != '\n') return false;
    // Where the next line begins is known before the handler may write over the line end.
    read = LineEndingAt(lineEnd, end);
    handler.Entry(TrimAscii(line, equals), TrimAscii(equals + 1, lineEnd), true);
    return true;
  }
  // No '=' before the line end: an entry line that hands nothing on.
  if (equals != end && *equals != '\r' && *equals != '\n') return false;
  read = LineEndingAt(equals, end);
  return true;
}

// Reads the entry line at line; where it ends and where the next one begins.
Line ReadLineAt(const char* line, const char* end, SettingsReadHandler& handler) {
  Line read;
  if (ReadPlainEntryLine(line, end, handler, read)) return read;
  read = LineAt(line, end);
  ReadEntryLine(std::string_view(line, static_cast<std::size_t>(read.end - line)), handler);
  return read;
}

// The start of the line that holds at, at or before it, as the walk from the line start from
// finds it: after the last LF before at (a line always begins after an LF: a lone CR swallows a
// character, but never the LF after it), or from itself.
const char* LineStartBefore(const char* from, const char* at) {
  for (const char* p = at; p > from; --p) {
    if (p[-1] == '\n') return p;
  }
  return from;
}

// The lines from at, which begins the line after a header, up to the next section header, handing
// nothing on: where that header begins, or end; failed when the text ends in a lone CR on the way.
// Only a '[' can begin a header, so the lines between are not walked one by one: a '[' right after
// an LF begins a line (but for the line at, which is never a header), and only another one (after
// a lone CR's swallowed character, or inside a line) takes a walk of its line to tell.
const char* SkipToHeader(const char* at, const char* end, bool& failed) {
  failed = false;
  for (const char* from = at; from < end;) {
    const char* const bracket = Find(from, end, '[');
    if (bracket == end) break;
    if (bracket == at) {
      from = LineAt(at, end).next;
      continue;
    }
    if (bracket == from || bracket[-1] == '\n') return bracket;
    const char* line = LineStartBefore(from, bracket);
    while (line < bracket) line = LineAt(line, end).next;
    if (line == bracket) return bracket;
    from = line;
  }
  // Only a CR as the last byte can fail the text.
  if (at < end && end[-1] == '\r') {
    for (const char* line = LineStartBefore(at, end);;) {
      const Line read = LineAt(line, end);
      if (read.next == end) {
        failed = read.failed;
        break;
      }
      line = read.next;
    }
  }
  return end;
}

}  // namespace

int ReadSettingsText(std::string_view bytes, SettingsReadHandler& handler) {
  return ReadCutSettingsText(bytes.substr(0, bytes.find(settings_text::kEndOfFile)), handler);
}

// The rules of a reading one character at a time (a CR LF is one LF, a lone CR swallows the
// character after it, a header goes on to its ']' over any line ends) taken a line at a time.
int ReadCutSettingsText(std::string_view bytes, SettingsReadHandler& handler) {
  const char* const end = bytes.data() + bytes.size();
  std::string nameCopy;
  for (const char* next = bytes.data(); next < end;) {
    if (*next == '[') {
      const char* const name = next + 1;
      // A name without a CR or a NUL is handed on as it lies; only another is made by HeaderName.
      const char* close = FindStop<false, ']', '\r', '\0'>(name, end);
      const bool plain = close != end && *close == ']';
      if (!plain && close != end) close = Find(close, end, ']');
      // No ']', or none of the character after it that is dropped unseen.
      if (close == end || close + 1 == end) return 0;
      const std::string_view text(name, static_cast<std::size_t>(close - name));
      const bool wanted = handler.Section(plain ? text : HeaderName(text, nameCopy));
      // The rest of the header's line is an entry line, never a header.
      next = AfterCharacter(close + 1, end);
      if (!wanted) {
        bool failed = false;
        next = SkipToHeader(next, end, failed);
        if (failed) return 0;
        continue;
      }
    }
    const Line line = ReadLineAt(next, end, handler);
    if (line.failed) return 0;
    next = line.next;
  }
  return 1;
}
