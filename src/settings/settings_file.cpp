#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "platform/file_ops.h"
#include "settings/settings_document.h"
#include "settings/settings_reader.h"
#include "settings/settings_text.h"
#include "settings/settings_writer.h"

namespace {

// Other programs may hold the file open; a missing file in an existing folder is made empty.
constexpr unsigned kOpenForLoad =
    CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone;
// The most that one read asks for: the whole of any sound list the game has, in one go.
constexpr std::size_t kReadChunk = 1024 * 1024;
// Room taken at once for a file of known length; a longer one grows as it is read.
constexpr std::int64_t kLargestReservation = 64 * 1024 * 1024;
// Room beyond the known length, so that the read that finds the end needs no larger buffer.
constexpr std::size_t kEndCheckRoom = 4096;

}  // namespace

int CSettingsDocument::Load(std::string_view path) {
  const std::string name(settings_text::CutAtNul(path));
  CFile file;
  if (!file.Open(name, kOpenForLoad)) return 0;
  m_path = name;

  const std::int64_t length = file.GetLength();
  std::size_t capacity =
      static_cast<std::size_t>(std::clamp<std::int64_t>(length, 0, kLargestReservation)) +
      kEndCheckRoom;
  // The file's bytes up to its end or its first 0x1A (after which nothing is part of the
  // settings, so nothing more is read), read straight into the buffer that the reader keeps.
  char* bytes = NewReadBuffer(capacity + kReadBufferPadding);
  std::size_t size = 0;
  bool readToEnd = false;  // false when a read fails; the bytes are then those read before
  for (;;) {
    if (size == capacity) {
      // Longer than it said: the first buffer stays with the document until it is cleared.
      capacity *= 2;
      char* const larger = NewReadBuffer(capacity + kReadBufferPadding);
      std::memcpy(larger, bytes, size);
      bytes = larger;
    }
    char* const free = bytes + size;
    const std::int64_t got = file.Read(free, std::min(capacity - size, kReadChunk));
    if (got <= 0) {
      readToEnd = got == 0;
      break;
    }
    const auto count = static_cast<std::size_t>(got);
    if (const void* end = std::memchr(free, '\x1a', count)) {
      size += static_cast<std::size_t>(static_cast<const char*>(end) - free);
      readToEnd = true;
      break;
    }
    size += count;
  }
  file.Close();
  const int result = ReadSettingsBuffer(bytes, size, *this);
  // A read error is no end of the file: what was read stays, but the load did not succeed.
  return readToEnd ? result : 0;
}

int CSettingsDocument::Save() {
  if (m_path.empty()) return 0;
  return platform::ReplaceFileContents(m_path, WriteSettings(*this)) ? 1 : 0;
}

int CSettingsDocument::SaveAs(std::string_view path) {
  m_path = std::string(settings_text::CutAtNul(path));
  return Save();
}
