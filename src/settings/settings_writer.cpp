#include "settings/settings_writer.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "settings/settings_document.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// A key that begins like a comment or a section header would not read back as a key (one that
// begins with '[' would even take the lines after it into a header); behind a blank, which the
// reader trims, it does.
bool NeedsBlankBefore(std::string_view key) {
  if (key.empty()) return false;
  const char first = key.front();
  return first == ';' || first == '/' || first == '\'' || first == '[';
}

// Every LF that goes to the file goes as CR LF, also one inside a name or value.
void AppendText(std::string& out, std::string_view text) {
  for (;;) {
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) break;
    out.append(text.substr(0, lf));
    out.append(kLineEnd);
    text.remove_prefix(lf + 1);
  }
  out.append(text);
}

// The written form of a document with any LF in its texts.
std::string WriteWithLineFeeds(const CSettingsDocument& document) {
  std::string out;
  for (const SettingsSection& section : document.GetSections()) {
    out.push_back('[');
    AppendText(out, section.name);
    out.push_back(']');
    out.append(kLineEnd);
    for (const SettingsEntry& entry : section.entries) {
      if (NeedsBlankBefore(entry.key)) out.push_back(' ');
      AppendText(out, entry.key);
      out.push_back('=');
      AppendText(out, entry.value);
      out.append(kLineEnd);
    }
    out.append(kLineEnd);
  }
  return out;
}

// Copies text to out and gives the position after it. Keys and values are mostly short: these
// are copied without a call.
inline char* Put(char* out, std::string_view text) {
  const char* from = text.data();
  const std::size_t size = text.size();
  if (size >= 8 && size <= 16) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + size - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + size - 8, &tail, 8);
  } else if (size >= 4 && size < 8) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + size - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + size - 4, &tail, 4);
  } else if (size > 0 && size < 4) {
    out[0] = from[0];
    out[size / 2] = from[size / 2];
    out[size - 1] = from[size - 1];
  } else if (size > 16 && size <= 32) {
    char head[16];
    char tail[16];
    std::memcpy(head, from, 16);
    std::memcpy(tail, from + size - 16, 16);
    std::memcpy(out, head, 16);
    std::memcpy(out + size - 16, tail, 16);
  } else if (size > 32) {
    std::memcpy(out, from, size);
  }
  return out + size;
}

char* PutLineEnd(char* out) {
  out[0] = '\r';
  out[1] = '\n';
  return out + 2;
}

}  // namespace

std::string WriteSettings(const CSettingsDocument& document) {
  if (document.MayHoldLineFeeds()) return WriteWithLineFeeds(document);

  // Without LFs every text goes out as it is, into room that the document counted as it grew.
  const std::size_t size = document.WrittenSizeBound();
  std::string out(size, '\0');
  char* next = out.data();
  for (const SettingsSection& section : document.GetSections()) {
    *next++ = '[';
    next = Put(next, section.name);
    *next++ = ']';
    next = PutLineEnd(next);
    for (const SettingsEntry& entry : section.entries) {
      if (NeedsBlankBefore(entry.key)) *next++ = ' ';
      next = Put(next, entry.key);
      *next++ = '=';
      next = Put(next, entry.value);
      next = PutLineEnd(next);
    }
    next = PutLineEnd(next);
  }
  out.resize(static_cast<std::size_t>(next - out.data()));
  return out;
}
