#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// The written form is made whole and kept for the next comparison while it is at most this long
// (far longer than any sound list the game has). A longer one is written and compared a piece at a
// time: held whole, beside the read buffer that the document's texts lie in, it would double what
// the file takes in memory.
constexpr std::size_t kLongestKeptForm = 16 * 1024 * 1024;

// The file's bytes, a chunk at a time from the start, to compare with bytes that are expected.
class FileComparison {
 public:
  explicit FileComparison(const std::string& path)
      : m_open(m_file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {}

  // True when the file's next bytes are exactly expected.
  bool Continues(std::string_view expected) {
    if (!m_open) return false;
    while (!expected.empty()) {
      const std::size_t count = std::min(expected.size(), sizeof m_chunk);
      std::size_t got = 0;
      while (got < count) {
        const std::int64_t read = m_file.Read(m_chunk + got, count - got);
        if (read <= 0) return false;
        got += static_cast<std::size_t>(read);
      }
      if (std::memcmp(m_chunk, expected.data(), count) != 0) return false;
      expected.remove_prefix(count);
    }
    return true;
  }

  // False when the file is known to be of another length than length.
  bool HasLength(std::size_t length) {
    const std::int64_t actual = m_open ? m_file.GetLength() : -1;
    return actual < 0 || static_cast<std::uint64_t>(actual) == length;
  }

  // True when the file has no byte after those compared.
  bool Ends() {
    char after;
    return m_open && m_file.Read(&after, 1) == 0;
  }

 private:
  CFile m_file;
  bool m_open;
  char m_chunk[64 * 1024];
};

// True when the file at path holds exactly bytes, not one more or less. A file of another length
// is told apart without reading it.
bool FileHolds(const std::string& path, std::string_view bytes) {
  const auto comparison = std::make_unique<FileComparison>(path);
  return comparison->HasLength(bytes.size()) && comparison->Continues(bytes) && comparison->Ends();
}

// True when the file at path holds exactly the written form of document. The written form is made
// a piece at a time and compared as it comes, so it is never held whole.
bool FileHoldsWrittenForm(const std::string& path, const CSettingsDocument& document) {
  const auto comparison = std::make_unique<FileComparison>(path);
  return WriteSettingsInPieces(
             document,
             [&comparison](std::string_view piece) { return comparison->Continues(piece); }) &&
         comparison->Ends();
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
    // What the file holds now is no longer the written form of the document.
    ForgetFileBytes();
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
    // The kept bytes are the written form while the document is as it was when they were kept.
    if (m_fileBytesKnown && m_fileBytesChanges == ChangeCount() && name == m_path &&
        !MayNotReadBack() && FileHolds(name, m_fileBytes)) {
      return 1;
    }
  } catch (const std::bad_alloc&) {
  }
  Clear();
  return Load(path);
}

std::string CSettingsDocument::WrittenForm(std::vector<std::size_t>& sectionEnds) const {
  std::string form;
  form.reserve(WrittenSizeBound());
  const bool lineFeeds = MayHoldLineFeeds();
  // The sections that the kept bytes hold come first, in their order there (sections are only
  // ever appended); those unchanged since are copied from them, a run at a time.
  const std::size_t keptCount = m_fileBytesKnown ? m_fileSectionEnds.size() : 0;
  sectionEnds.assign(keptCount, 0);
  std::size_t copiedTo = 0;   // the kept bytes copied or passed over so far
  std::size_t endsKnown = 0;  // the sections whose new end is in sectionEnds
  const auto copyUpTo = [&](std::size_t ordinal) {
    for (; endsKnown < ordinal; ++endsKnown) {
      sectionEnds[endsKnown] = form.size() + (m_fileSectionEnds[endsKnown] - copiedTo);
    }
    const std::size_t begin = ordinal == 0 ? 0 : m_fileSectionEnds[ordinal - 1];
    form.append(m_fileBytes, copiedTo, begin - copiedTo);
    copiedTo = begin;
  };
  for (const ChangedSection& changed : ChangedSections()) {
    copyUpTo(changed.ordinal);
    if (changed.rewritten) {
      AppendWrittenSection(form, *changed.section, lineFeeds);
    } else {
      // Entries were only appended: its kept form, and after it what they add.
      const std::string_view keptForm =
          std::string_view(m_fileBytes)
              .substr(copiedTo, m_fileSectionEnds[changed.ordinal] - copiedTo);
      AppendGrownSection(form, *changed.section, keptForm, changed.appended, lineFeeds);
    }
    sectionEnds[changed.ordinal] = form.size();
    endsKnown = changed.ordinal + 1;
    copiedTo = m_fileSectionEnds[changed.ordinal];
  }
  copyUpTo(keptCount);
  for (auto section = SectionsMadeSinceKept(); section != m_sections.end(); ++section) {
    AppendWrittenSection(form, *section, lineFeeds);
    sectionEnds.push_back(form.size());
  }
  return form;
}

int CSettingsDocument::Save() {
  if (m_path.empty()) return 0;
  // The written form is as large as the file it becomes: without room for it the save fails and
  // the file stays as it was.
  try {
    if (WrittenSizeBound() > kLongestKeptForm) {
      ForgetFileBytes();
      if (FileHoldsWrittenForm(m_path, *this)) return 1;
      // A piece that cannot be made fails the save; the file stays as it was.
      const auto writeForm = [this](const platform::ContentSink& put) {
        return WriteSettingsInPieces(*this, put);
      };
      return platform::ReplaceFileContents(m_path, writeForm) ? 1 : 0;
    }
    // The kept bytes become the written form, made from them where the document has not changed.
    if (!m_fileBytesKnown || m_fileBytesChanges != ChangeCount()) {
      std::vector<std::size_t> sectionEnds;
      std::string written = WrittenForm(sectionEnds);
      KeepFileBytes(std::move(written), std::move(sectionEnds));
    }
    // A file that holds the written form already keeps its bytes, its time and its identity.
    if (FileHolds(m_path, m_fileBytes)) return 1;
    if (platform::ReplaceFileContents(m_path, m_fileBytes)) return 1;
    ForgetFileBytes();
    return 0;
  } catch (const std::bad_alloc&) {
    ForgetFileBytes();
    return 0;
  }
}

int CSettingsDocument::SaveAs(std::string_view path) {
  try {
    std::string name(settings_text::CutAtNul(path));
    if (name != m_path) ForgetFileBytes();
    m_path = std::move(name);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return Save();
}
