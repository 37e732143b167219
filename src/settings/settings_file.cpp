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
constexpr std::size_t kReadChunk = 64 * 1024;
// Room taken at once for a file of known length; a longer one grows as it is read.
constexpr std::int64_t kLargestReservation = 64 * 1024 * 1024;

// Appends the file's bytes to bytes, up to its end or its first 0x1A (after which nothing is
// part of the settings, so nothing more is read). False when a read fails; bytes then holds what
// was read before.
bool ReadSettingsBytes(CFile& file, std::string& bytes) {
  const std::int64_t length = file.GetLength();
  if (length > 0) {
    bytes.reserve(static_cast<std::size_t>(std::min(length, kLargestReservation)) + kReadChunk);
  }
  for (;;) {
    const std::size_t used = bytes.size();
    bytes.resize(used + kReadChunk);
    const std::int64_t got = file.Read(bytes.data() + used, kReadChunk);
    if (got <= 0) {
      bytes.resize(used);
      return got == 0;
    }
    const auto count = static_cast<std::size_t>(got);
    bytes.resize(used + count);
    if (std::memchr(bytes.data() + used, '\x1a', count) != nullptr) return true;
  }
}

}  // namespace

int CSettingsDocument::Load(std::string_view path) {
  const std::string name(settings_text::CutAtNul(path));
  CFile file;
  if (!file.Open(name, kOpenForLoad)) return 0;
  m_path = name;
  std::string bytes;
  const bool readToEnd = ReadSettingsBytes(file, bytes);
  file.Close();
  const int result = ReadSettings(bytes, *this);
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
