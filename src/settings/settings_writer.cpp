#include "settings/settings_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "settings/settings_document.h"

namespace {

// A key that begins like a comment or a section header would not read back as a key (one that
// begins with '[' would even take the lines after it into a header); behind a blank, which the
// reader trims, it does.
bool NeedsBlankBefore(std::string_view key) {
  if (key.empty()) return false;
  const char first = key.front();
  return first == ';' || first == '/' || first == '\'' || first == '[';
}

// Every LF that goes to the file goes as CR LF, also one inside a name, key or value: each adds
// a byte to the written form. Texts hold none but rarely, so one search tells most of them apart.
std::size_t LineFeedsIn(std::string_view text) {
  const std::size_t first = text.find('\n');
  if (first == std::string_view::npos) return 0;
  return static_cast<std::size_t>(std::count(text.begin() + first, text.end(), '\n'));
}

// Copies text to out and returns the end of what it wrote: as it is, or each LF as CR LF.
char* Copy(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}
char* PutText(char* out, std::string_view text) {
  for (const char c : text) {
    if (c == '\n') *out++ = '\r';
    *out++ = c;
  }
  return out;
}

char* PutLineEnd(char* out) {
  out[0] = '\r';
  out[1] = '\n';
  return out + 2;
}

// The piece being made, in a buffer taken once. Room for a line is made before its bytes go in,
// the piece so far handed on first when they would not fit, so that the bytes are then plain
// copies; a line longer than a piece gets a buffer of its own length.
class Piece {
 public:
  explicit Piece(const std::function<bool(std::string_view)>& take) : m_take(take) {
    Allocate(kPieceSize);
  }

  // Room for count more bytes from end(); false when take refused the piece so far.
  bool MakeRoom(std::size_t count) {
    if (count <= static_cast<std::size_t>(m_limit - m_end)) return true;
    if (m_end != m_buffer.get() && !Hand()) return false;
    if (count > static_cast<std::size_t>(m_limit - m_end)) Allocate(count);
    return true;
  }
  char* end() const { return m_end; }
  void SetEnd(char* end) { m_end = end; }

  // Hands on what is left; true when nothing is, or take took it.
  bool Finish() { return m_end == m_buffer.get() || Hand(); }

 private:
  static constexpr std::size_t kPieceSize = 64 * 1024;

  bool Hand() {
    const bool taken =
        m_take(std::string_view(m_buffer.get(), static_cast<std::size_t>(m_end - m_buffer.get())));
    m_end = m_buffer.get();
    return taken;
  }
  void Allocate(std::size_t size) {
    m_buffer = std::make_unique_for_overwrite<char[]>(size);
    m_end = m_buffer.get();
    m_limit = m_end + size;
  }

  const std::function<bool(std::string_view)>& m_take;
  std::unique_ptr<char[]> m_buffer;
  char* m_end = nullptr;
  char* m_limit = nullptr;
};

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
  Piece piece(take);
  for (const SettingsSection& section : document.GetSections()) {
    const std::string_view name = section.name;
    const std::size_t nameFeeds = LineFeedsIn(name);
    if (!piece.MakeRoom(name.size() + nameFeeds + 4)) return false;
    char* out = piece.end();
    *out++ = '[';
    out = nameFeeds == 0 ? Copy(out, name) : PutText(out, name);
    *out++ = ']';
    piece.SetEnd(PutLineEnd(out));

    for (const SettingsEntry& entry : section.entries) {
      const auto [key, value] = entry.keyAndValue();
      // The key, its NUL and the value lie side by side: one search for LF covers both, and
      // without one a single copy writes both, the NUL then made the '=' between them.
      const std::string_view line(key.data(), key.size() + 1 + value.size());
      const bool blank = NeedsBlankBefore(key);
      const std::size_t feeds = LineFeedsIn(line);
      if (!piece.MakeRoom(blank + line.size() + feeds + 2)) return false;
      out = piece.end();
      if (blank) *out++ = ' ';
      if (feeds == 0) {
        std::memcpy(out, line.data(), line.size());
        out[key.size()] = '=';
        out += line.size();
      } else {
        out = PutText(out, key);
        *out++ = '=';
        out = PutText(out, value);
      }
      piece.SetEnd(PutLineEnd(out));
    }

    if (!piece.MakeRoom(2)) return false;
    piece.SetEnd(PutLineEnd(piece.end()));
  }
  return piece.Finish();
}
