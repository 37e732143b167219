#include "settings/settings_reader.h"

#include <cstring>
#include <span>

#include "platform/code_page.h"
#include "settings/settings_builder.h"
#include "settings/settings_text.h"

using platform::CharacterLength;
using settings_text::CutAtNul;
using settings_text::IsBlank;

namespace {

constexpr char kEndOfFile = '\x1a';

// The position of the line's first '=' that is a character of its own (never the second byte
// of a double-byte character), looking no further than a NUL; npos when there is none. The walk
// may start at from when every byte before it is a character of its own.
std::size_t FindEquals(std::string_view line, std::size_t from = 0) {
  for (std::size_t i = from; i < line.size() && line[i] != '\0'; i += CharacterLength(line, i)) {
    if (line[i] == '=') return i;
  }
  return std::string_view::npos;
}

// The end of text without its blanks at the end, when the last byte that is no blank is 0x80 or
// above: that blank may be the second byte of a double-byte character, so the characters are
// walked from begin to find where the last one that is no blank ends.
std::size_t TrimmedEndByCharacter(std::string_view text, std::size_t begin) {
  std::size_t end = begin;
  for (std::size_t i = begin; i < text.size();) {
    const std::size_t length = CharacterLength(text, i);
    if (length > 1 || !IsBlank(text[i])) end = i + length;
    i += length;
  }
  return end;
}

// text without the blanks at either end, when there is one at either end.
std::string_view TrimBlanks(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (end != text.size() && static_cast<unsigned char>(text[end - 1]) >= 0x80) {
    end = TrimmedEndByCharacter(text, begin);
  }
  return std::string_view(text.data() + begin, end - begin);
}

// text without the blanks at either end. The second byte of a double-byte character is never
// a blank.
inline std::string_view Trim(std::string_view text) {
  if (text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back()))) return text;
  return TrimBlanks(text);
}

// What one pass over a line finds: where it ends (its CR or LF), the first byte that is an '=',
// a NUL or 0x80 and above (end when there is none), and whether a NUL is anywhere in it.
struct LineScan {
  char* end;
  char* special;
  bool holdsNul;
};

// REQUIRES: a CR or LF at or after line.
LineScan ScanLine(char* line) {
  char* special = nullptr;
  bool holdsNul = false;
  for (char* at = line;; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte == '\r' || byte == '\n') return {at, special != nullptr ? special : at, holdsNul};
    if (special == nullptr && (byte == '=' || byte == 0 || byte >= 0x80)) special = at;
    holdsNul = holdsNul || byte == 0;
  }
}

// The position after the character at at: a CR LF is one character.
char* AfterCharacter(char* at, const char* end) {
  return at[0] == '\r' && at + 1 < end && at[1] == '\n' ? at + 2 : at + 1;
}

// What one pass over a header's name finds: its ']' (nullptr when none comes before end), and
// whether an LF or a NUL comes before it.
struct HeaderScan {
  char* close;
  bool holdsLineFeed;
  bool holdsNul;
};

HeaderScan ScanHeader(char* name, const char* end) {
  bool holdsLineFeed = false;
  bool holdsNul = false;
  for (char* at = name; at < end; ++at) {
    if (*at == ']') return {at, holdsLineFeed, holdsNul};
    holdsLineFeed = holdsLineFeed || *at == '\n';
    holdsNul = holdsNul || *at == '\0';
  }
  return {nullptr, false, false};
}

// The name of a header that runs from name to its ']', as SetValue takes it: a CR LF in it read
// as one LF, cut at its first NUL. Made NUL-terminated where it lies.
std::string_view HeaderName(char* name, const HeaderScan& scan) {
  char* nameEnd = scan.close;
  if (scan.holdsLineFeed) {
    char* out = name;
    for (char* in = name; in < scan.close; ++in) {
      if (in[0] == '\r' && in + 1 < scan.close && in[1] == '\n') continue;
      *out++ = *in;
    }
    nameEnd = out;
  }
  if (scan.holdsNul) {
    nameEnd = static_cast<char*>(std::memchr(name, '\0', static_cast<std::size_t>(nameEnd - name)));
  }
  *nameEnd = '\0';
  return {name, static_cast<std::size_t>(nameEnd - name)};
}

}  // namespace

int ReadSettings(std::string_view bytes, CSettingsDocument& document) {
  bytes = bytes.substr(0, bytes.find(kEndOfFile));
  SettingsDocumentBuilder builder(document);
  char* const buffer = builder.NewBuffer(bytes.size() + kReadBufferPadding);
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  return ReadSettingsBuffer(buffer, bytes.size(), builder);
}

// The rules of a reading one character at a time (a CR LF is one LF, a lone CR swallows the
// character after it) taken a line at a time. A header's name, an entry's key and its value are
// made NUL-terminated where they lie (on a byte that is read by then) and stored as they are.
int ReadSettingsBuffer(char* bytes, std::size_t size, SettingsDocumentBuilder& builder) {
  char* const end = bytes + size;
  // An LF after the last byte stops every scan of a line there.
  std::memset(end, '\n', kReadBufferPadding);

  std::string_view sectionName;  // the current section as SetValue takes it: cut at its NUL
  // Entries are handed to the document a header's lines (or a batch of them) at a time.
  constexpr std::size_t kBatch = 64;
  SettingsDocumentBuilder::ReadEntry batch[kBatch];
  std::size_t batched = 0;
  bool failed = false;
  for (char* next = bytes; next < end;) {
    if (*next == '[') {
      char* const name = next + 1;
      const HeaderScan header = ScanHeader(name, end);
      if (header.close == nullptr) {
        failed = true;
        break;
      }
      if (batched > 0) builder.AppendEntries(sectionName, std::span(batch, batched));
      batched = 0;
      sectionName = HeaderName(name, header);
      char* const close = header.close;
      // The character after the ']' is dropped unseen, and the rest of its line is an entry
      // line, never a header.
      next = close + 1;
      if (next == end) {
        failed = true;
        break;
      }
      next = AfterCharacter(next, end);
    }

    char* const line = next;
    const LineScan scan = ScanLine(line);
    char* const lineEnd = scan.end;
    if (lineEnd == end) {
      next = end;
    } else if (*lineEnd == '\n' || (lineEnd + 1 < end && lineEnd[1] == '\n')) {
      next = lineEnd + (*lineEnd == '\n' ? 1 : 2);
    } else {
      // A lone CR swallows the character after it; as the last character it fails the input.
      next = lineEnd + 1;
      if (next == end) {
        failed = true;
      } else {
        next = AfterCharacter(next, end);
      }
    }

    // Entry lines: not empty, no comment by the very first byte, an '=' before any NUL.
    if (lineEnd == line || *line == '\0' || *line == ';' || *line == '/' || *line == '\'') {
      continue;
    }
    char* equals = scan.special;
    if (equals == lineEnd || *equals == '\0') continue;
    if (*equals != '=') {
      const std::string_view text(line, static_cast<std::size_t>(lineEnd - line));
      const std::size_t at = FindEquals(text, static_cast<std::size_t>(equals - line));
      if (at == std::string_view::npos) continue;
      equals = line + at;
    }
    const std::string_view key =
        Trim(std::string_view(line, static_cast<std::size_t>(equals - line)));
    const std::string_view rest(equals + 1, static_cast<std::size_t>(lineEnd - equals - 1));
    std::string_view value;
    bool readsBack = true;
    const auto* nul = static_cast<const char*>(
        scan.holdsNul ? std::memchr(rest.data(), '\0', rest.size()) : nullptr);
    if (nul != nullptr) {
      // Trimmed, then cut at the NUL: a NUL is no blank, so the blanks before it stay (and
      // would not read back from the written form, which has no NUL after them).
      readsBack = false;
      const char* begin = rest.data();
      while (begin < nul && IsBlank(*begin)) ++begin;
      value = std::string_view(begin, static_cast<std::size_t>(nul - begin));
    } else {
      value = Trim(rest);
    }
    // An entry's text is its key, a NUL, its value and a NUL. The bytes from the end of the key
    // to the end of the value are read by now (an '=', blanks, the value, a line end), and the
    // value begins after the '=', so it moves towards the key when blanks lie between them.
    char* const keyEnd = const_cast<char*>(key.data()) + key.size();
    *keyEnd = '\0';
    char* const valueAt = keyEnd + 1;
    if (value.data() != valueAt) std::memmove(valueAt, value.data(), value.size());
    valueAt[value.size()] = '\0';
    value = std::string_view(valueAt, value.size());

    batch[batched++] = {key, value, readsBack};
    if (batched == kBatch) {
      builder.AppendEntries(sectionName, batch);
      batched = 0;
    }
  }
  if (batched > 0) builder.AppendEntries(sectionName, std::span(batch, batched));
  return failed ? 0 : 1;
}
