#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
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
// Room beyond the known length, so that the read that finds the end needs no larger buffer.
constexpr std::size_t kEndCheckRoom = 4096;

// True when the file at path holds exactly the written form of document, not a byte more or less.
// The written form is made a piece at a time and compared with the file as it comes, so neither
// is ever held whole.
bool FileHoldsWrittenForm(const std::string& path, const CSettingsDocument& document) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return false;
  std::string fileBytes;
  const bool same = WriteSettingsInPieces(document, [&file, &fileBytes](std::string_view piece) {
    if (fileBytes.size() < piece.size()) fileBytes.resize(piece.size());
    std::size_t got = 0;
    while (got < piece.size()) {
      const std::int64_t count = file.Read(fileBytes.data() + got, piece.size() - got);
      if (count <= 0) return false;
      got += static_cast<std::size_t>(count);
    }
    return std::memcmp(fileBytes.data(), piece.data(), piece.size()) == 0;
  });
  char after;
  return same && file.Read(&after, 1) == 0;
}

}  // namespace

int CSettingsDocument::Load(std::string_view path) {
  // Every allocation of a load has the room it needs or fails here: a file too large for the
  // memory left is a read error of this load, never the end of the run.
  try {
    const std::string name(settings_text::CutAtNul(path));
    CFile file;
    if (!file.Open(name, kOpenForLoad)) return 0;
    m_path = name;
    return LoadOpenFile(file);
  } catch (const std::bad_alloc&) {
    // Cut short anywhere, even between a section and its first entry.
    MarkMayNotReadBack();
    return 0;
  }
}

int CSettingsDocument::LoadOpenFile(CFile& file) {
  // Room for the file as long as it says it is, taken once, so that a load needs about the
  // file's size beyond what the document makes of it. A length that no buffer can hold is a read
  // error.
  const std::int64_t length = std::max<std::int64_t>(file.GetLength(), 0);
  constexpr std::size_t kLargestCapacity =
      (std::numeric_limits<std::size_t>::max() - kReadBufferPadding) / 2;
  if (static_cast<std::uint64_t>(length) > kLargestCapacity - kEndCheckRoom) return 0;
  std::size_t capacity = static_cast<std::size_t>(length) + kEndCheckRoom;
  // The file's bytes up to its end or its first 0x1A (after which nothing is part of the
  // settings, so nothing more is read), read straight into the buffer that the reader keeps.
  char* bytes = NewReadBuffer(capacity + kReadBufferPadding);
  std::size_t size = 0;
  bool readToEnd = false;  // false when a read fails; the bytes are then those read before
  for (;;) {
    if (size == capacity) {
      // Longer than it said (it grows while it is read): a larger buffer takes the place of the
      // first, which is given up.
      if (capacity > kLargestCapacity / 2) break;
      capacity *= 2;
      bytes = GrowReadBuffer(bytes, size, capacity + kReadBufferPadding);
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

int CSettingsDocument::Reload(std::string_view path) {
  try {
    const std::string name(settings_text::CutAtNul(path));
    if (!MayNotReadBack() && FileHoldsWrittenForm(name, *this)) {
      m_path = name;
      return 1;
    }
  } catch (const std::bad_alloc&) {
  }
  Clear();
  return Load(path);
}

int CSettingsDocument::Save() {
  if (m_path.empty()) return 0;
  // The written form is as large as the file it becomes: without room for it the save fails and
  // the file stays as it was.
  try {
    // A file that holds the written form already keeps its bytes, its time and its identity.
    if (FileHoldsWrittenForm(m_path, *this)) return 1;
    return platform::ReplaceFileContents(m_path, WriteSettings(*this)) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CSettingsDocument::SaveAs(std::string_view path) {
  try {
    m_path = std::string(settings_text::CutAtNul(path));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return Save();
}
