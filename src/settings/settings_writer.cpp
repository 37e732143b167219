#include "settings/settings_writer.h"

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

}  // namespace

std::string WriteSettings(const CSettingsDocument& document) {
  std::string out;
  WriteSettingsInPieces(document, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

bool WriteSettingsInPieces(const CSettingsDocument& document,
                           const std::function<bool(std::string_view)>& take) {
  constexpr std::size_t kPieceSize = 64 * 1024;
  std::string piece;
  for (const SettingsSection& section : document.GetSections()) {
    piece.push_back('[');
    AppendText(piece, section.name);
    piece.append("]\r\n");
    for (const SettingsEntry& entry : section.entries) {
      if (NeedsBlankBefore(entry.key())) piece.push_back(' ');
      AppendText(piece, entry.key());
      piece.push_back('=');
      AppendText(piece, entry.value());
      piece.append(kLineEnd);
      if (piece.size() >= kPieceSize) {
        if (!take(piece)) return false;
        piece.clear();
      }
    }
    piece.append(kLineEnd);
  }
  return piece.empty() || take(piece);
}
