#include "settings/settings_writer.h"

#include <cstring>
#include <string_view>

#include "settings/settings_document.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The first bytes of a line that the reader takes for a comment or a section header.
constexpr std::string_view kMisreadAsLineStart = ";/'[";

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

}  // namespace

std::string WriteSettings(const CSettingsDocument& document) {
  std::size_t size = 0;
  for (const SettingsSection& section : document.GetSections()) {
    size += section.name.size() + 2 * kLineEnd.size() + 2;
    for (const SettingsEntry& entry : section.entries) {
      size += entry.key.size() + entry.value.size() + kLineEnd.size() + 1;
    }
  }
  std::string out;
  out.reserve(size);
  for (const SettingsSection& section : document.GetSections()) {
    out.push_back('[');
    AppendText(out, section.name);
    out.push_back(']');
    out.append(kLineEnd);
    for (const SettingsEntry& entry : section.entries) {
      // A key that begins like a comment or a section header would not read back as a key (one
      // that begins with '[' would even take the lines after it into a header); behind a blank,
      // which the reader trims, it does.
      if (!entry.key.empty() &&
          kMisreadAsLineStart.find(entry.key.front()) != std::string_view::npos) {
        out.push_back(' ');
      }
      AppendText(out, entry.key);
      out.push_back('=');
      AppendText(out, entry.value);
      out.append(kLineEnd);
    }
    out.append(kLineEnd);
  }
  return out;
}
