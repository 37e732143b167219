#include "settings/settings_writer.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "settings/settings_document.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The written form goes out in pieces of this size (a text longer than a piece on its own).
constexpr std::size_t kPieceSize = 64 * 1024;

// A key that begins like a comment or a section header would not read back as a key (one that
// begins with '[' would even take the lines after it into a header); behind a blank, which the
// reader trims, it does.
bool NeedsBlankBefore(std::string_view key) {
  if (key.empty()) return false;
  const char first = key.front();
  return first == ';' || first == '/' || first == '\'' || first == '[';
}

// The written form as it is made: texts appended to a piece of kPieceSize bytes, which is handed
// to take whenever a text does not fit in the room left. A text longer than a piece is handed on
// by itself, as the document holds it. Once take has refused a piece, nothing more is handed on.
class Pieces {
 public:
  explicit Pieces(const std::function<bool(std::string_view)>& take)
      : m_take(take), m_piece(std::make_unique_for_overwrite<char[]>(kPieceSize)) {}

  void Append(std::string_view text) {
    if (text.size() > kPieceSize - m_used) {
      AppendBeyondRoom(text);
      return;
    }
    std::memcpy(m_piece.get() + m_used, text.data(), text.size());
    m_used += text.size();
  }

  // key, '=', value and a line end, where value lies one byte after the end of key, as an entry's
  // texts do: they go in one copy, the byte between them made '='.
  void AppendLine(std::string_view key, std::string_view value) {
    const std::size_t texts = key.size() + 1 + value.size();
    if (texts + kLineEnd.size() > kPieceSize - m_used) {
      Append(key);
      Append("=");
      Append(value);
      Append(kLineEnd);
      return;
    }
    char* const line = m_piece.get() + m_used;
    std::memcpy(line, key.data(), texts);
    line[key.size()] = '=';
    std::memcpy(line + texts, kLineEnd.data(), kLineEnd.size());
    m_used += texts + kLineEnd.size();
  }

  // Hands on what the piece holds. False when take refused this piece or one before.
  bool Flush() {
    if (m_used != 0 && !m_refused) m_refused = !m_take(std::string_view(m_piece.get(), m_used));
    m_used = 0;
    return !m_refused;
  }

  bool Refused() const { return m_refused; }

 private:
  void AppendBeyondRoom(std::string_view text) {
    if (!Flush()) return;
    if (text.size() > kPieceSize) {
      m_refused = !m_take(text);
    } else {
      Append(text);
    }
  }

  const std::function<bool(std::string_view)>& m_take;
  std::unique_ptr<char[]> m_piece;
  std::size_t m_used = 0;
  bool m_refused = false;
};

// Every LF that goes to the file goes as CR LF, also one inside a name or value.
void AppendText(Pieces& out, std::string_view text) {
  for (;;) {
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos) break;
    out.Append(text.substr(0, lf));
    out.Append(kLineEnd);
    text.remove_prefix(lf + 1);
  }
  out.Append(text);
}

// What goes to the file for a text: as it is, or with every LF as CR LF where the document may
// hold one (most hold none, and their texts go out without a search for LFs).
void AppendStored(Pieces& out, std::string_view text, bool lineFeeds) {
  if (lineFeeds) {
    AppendText(out, text);
  } else {
    out.Append(text);
  }
}

void AppendHeader(Pieces& out, const SettingsSection& section, bool lineFeeds) {
  out.Append("[");
  AppendStored(out, section.name, lineFeeds);
  out.Append("]\r\n");
}

// The lines of entries, where no text may hold an LF. An entry's texts lie as key, NUL, value: they
// go in one copy.
void AppendEntries(Pieces& out, const SettingsEntryList& entries) {
  for (const SettingsEntry& entry : entries) {
    const auto [key, value] = entry.texts();
    if (NeedsBlankBefore(key)) out.Append(" ");
    out.AppendLine(key, value);
    if (out.Refused()) return;
  }
}

// The lines of entries, where a text may hold an LF.
void AppendEntriesWithLineFeeds(Pieces& out, const SettingsEntryList& entries) {
  for (const SettingsEntry& entry : entries) {
    const auto [key, value] = entry.texts();
    if (NeedsBlankBefore(key)) out.Append(" ");
    AppendText(out, key);
    out.Append("=");
    AppendText(out, value);
    out.Append(kLineEnd);
    if (out.Refused()) return;
  }
}

}  // namespace

std::string WriteSettings(const CSettingsDocument& document) {
  std::string out;
  out.reserve(document.WrittenSizeBound());
  WriteSettingsInPieces(document, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

bool WriteSettingsInPieces(const CSettingsDocument& document,
                           const std::function<bool(std::string_view)>& take) {
  Pieces out(take);
  const bool lineFeeds = document.MayHoldLineFeeds();
  for (const SettingsSection& section : document.GetSections()) {
    AppendHeader(out, section, lineFeeds);
    if (lineFeeds) {
      AppendEntriesWithLineFeeds(out, section.entries);
    } else {
      AppendEntries(out, section.entries);
    }
    if (out.Refused()) return false;
    out.Append(kLineEnd);
  }
  return out.Flush();
}
