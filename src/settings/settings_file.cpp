#include "settings/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/file_ops.h"
#include "settings/settings_document.h"
#include "settings/settings_text.h"
#include "settings/settings_writer.h"

namespace {

// Other programs may hold the file open; a missing file in an existing folder is made empty.
constexpr unsigned kOpenForLoad =
    CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone;
constexpr unsigned kOpenToCompare = CFile::modeRead | CFile::shareDenyNone;
// The most that one read asks for: the whole of any sound list the game has, in one go.
constexpr std::size_t kReadChunk = 1024 * 1024;
// Room beyond the known length, so that the read that finds the end needs no larger buffer.
constexpr std::size_t kEndCheckRoom = 4096;
using settings_text::kEndOfFile;

// The digest of SettingsFileContent, taken a piece at a time: eight bytes at a time whatever the
// pieces, so that a file read in chunks and a form written in pieces give the digest of the whole.
// Nothing from the first 0x1A on counts.
class ContentDigest {
 public:
  void Add(std::string_view bytes) {
    if (m_ended || bytes.empty()) return;
    if (const void* end = std::memchr(bytes.data(), kEndOfFile, bytes.size())) {
      bytes =
          bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - bytes.data()));
      m_ended = true;
    }
    m_size += bytes.size();
    if (m_filled != 0) {
      // The bytes that complete the word that the piece before began.
      const std::size_t take = std::min(kWord - m_filled, bytes.size());
      std::memcpy(m_word + m_filled, bytes.data(), take);
      m_filled += take;
      bytes.remove_prefix(take);
      if (m_filled < kWord) return;
      m_hash = Mix(m_hash, Word(m_word));
    }
    // Whole words straight from the piece; the bytes after the last word wait for the next piece.
    std::uint64_t hash = m_hash;
    const char* word = bytes.data();
    for (const char* const end = word + bytes.size() / kWord * kWord; word != end; word += kWord) {
      hash = Mix(hash, Word(word));
    }
    m_hash = hash;
    m_filled = bytes.size() % kWord;
    std::memcpy(m_word, word, m_filled);
  }

  bool Ended() const { return m_ended; }

  SettingsFileContent Content() const {
    std::uint64_t hash = m_hash;
    std::uint64_t last = 0;
    std::memcpy(&last, m_word, m_filled);
    hash = Mix(hash, last ^ (static_cast<std::uint64_t>(m_filled) << 56));
    hash = Mix(hash, m_size);
    return {m_size, hash ^ (hash >> 31)};
  }

 private:
  static constexpr std::size_t kWord = sizeof(std::uint64_t);

  static std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
    return hash ^ (hash >> 29);
  }
  static std::uint64_t Word(const void* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, kWord);
    return word;
  }

  std::uint64_t m_hash = 0xcbf29ce484222325ull;
  std::uint64_t m_size = 0;
  char m_word[kWord] = {};
  std::size_t m_filled = 0;
  bool m_ended = false;
};

// The file's bytes, a chunk at a time from the start, to compare with bytes that are expected.
class FileComparison {
 public:
  explicit FileComparison(const std::string& path) : m_open(m_file.Open(path, kOpenToCompare)) {}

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

}  // namespace

bool OpenSettingsFileForLoad(CFile& file, const std::string& path) {
  return file.Open(path, kOpenForLoad);
}

SettingsFileBytes ReadSettingsFileBytes(CFile& file) {
  // Room for the file as long as it says it is, taken once, so that a load needs about the
  // file's size beyond what the document makes of it. A length that no buffer can hold is a read
  // error.
  SettingsFileBytes read;
  const std::int64_t length = std::max<std::int64_t>(file.GetLengthWhenOpened(), 0);
  constexpr std::size_t kLargestCapacity = (std::numeric_limits<std::size_t>::max() - 1) / 2;
  if (static_cast<std::uint64_t>(length) > kLargestCapacity - kEndCheckRoom) {
    file.Close();
    return read;
  }
  std::size_t capacity = static_cast<std::size_t>(length) + kEndCheckRoom;
  // The file's bytes up to its end or its first 0x1A (after which nothing is part of the
  // settings, so nothing more is read).
  read.bytes = std::make_unique_for_overwrite<char[]>(capacity + 1);
  for (;;) {
    if (read.size == capacity) {
      // Longer than it said (it grows while it is read): a larger buffer takes the place of the
      // first, which is given up once its bytes are copied.
      if (capacity > kLargestCapacity / 2) break;
      capacity *= 2;
      auto larger = std::make_unique_for_overwrite<char[]>(capacity + 1);
      std::memcpy(larger.get(), read.bytes.get(), read.size);
      read.bytes = std::move(larger);
    }
    char* const free = read.bytes.get() + read.size;
    const std::size_t asked = std::min(capacity - read.size, kReadChunk);
    const std::int64_t got = file.Read(free, asked);
    if (got <= 0) {
      read.complete = got == 0;
      break;
    }
    const auto count = static_cast<std::size_t>(got);
    if (const void* end = std::memchr(free, kEndOfFile, count)) {
      read.size += static_cast<std::size_t>(static_cast<const char*>(end) - free);
      read.complete = true;
      break;
    }
    read.size += count;
    // A file gives fewer bytes than asked for only at its end: no read is needed to find it.
    if (count < asked) {
      read.complete = true;
      break;
    }
  }
  file.Close();
  return read;
}

SettingsFileContent ContentOf(std::string_view bytes) {
  ContentDigest digest;
  digest.Add(bytes);
  return digest.Content();
}

std::optional<SettingsFileContent> ReadSettingsFileContent(const std::string& path) {
  CFile file;
  if (!file.Open(path, kOpenToCompare)) return std::nullopt;
  const auto chunk = std::make_unique<char[]>(64 * 1024);
  ContentDigest digest;
  while (!digest.Ended()) {
    const std::int64_t got = file.Read(chunk.get(), 64 * 1024);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    digest.Add(std::string_view(chunk.get(), static_cast<std::size_t>(got)));
  }
  return digest.Content();
}

int CSettingsDocument::Load(std::string_view path) {
  SettingsFileLoad loaded;
  return Load(path, loaded);
}

int CSettingsDocument::Load(std::string_view path, SettingsFileLoad& loaded) {
  // Every allocation of a load has the room it needs or fails here: a file too large for the
  // memory left is a read error of this load, never the end of the run.
  try {
    const std::string name(settings_text::CutAtNul(path));
    CFile file;
    if (!OpenSettingsFileForLoad(file, name)) return 0;
    m_path = name;
    return LoadOpenFile(file, loaded);
  } catch (const std::bad_alloc&) {
    // Cut short anywhere, even between a section and its first entry.
    m_mayNotReadBack = true;
    return 0;
  }
}

int CSettingsDocument::LoadOpenFile(CFile& file, SettingsFileLoad& loaded) {
  loaded.identity = file.GetIdentity();
  SettingsFileBytes bytes = ReadSettingsFileBytes(file);
  loaded.content = ContentOf(bytes.View());
  return LoadBytes(std::move(bytes));
}

int CSettingsDocument::LoadBytes(SettingsFileBytes bytes) {
  try {
    const int result = ReadKept(std::move(bytes.bytes), bytes.size);
    // A read error is no end of the file: what was read stays, but the load did not succeed.
    return bytes.complete ? result : 0;
  } catch (const std::bad_alloc&) {
    m_mayNotReadBack = true;
    return 0;
  }
}

int SaveSettingsFile(const CSettingsDocument& document, const std::string& path,
                     SettingsFileContent* saved) {
  if (path.empty()) return 0;
  // The written form is made a piece at a time, never in memory whole: first compared with the file
  // (one that holds it already keeps its bytes, its time and its identity), then, unless it
  // matched, written. Its digest is taken on the way only for a caller that asks for it.
  try {
    ContentDigest digest;
    const auto note = [&digest, saved](std::string_view piece) {
      if (saved != nullptr) digest.Add(piece);
    };
    auto comparison = std::make_unique<FileComparison>(path);
    const bool holds = WriteSettingsInPieces(document,
                                             [&](std::string_view piece) {
                                               if (!comparison->Continues(piece)) return false;
                                               note(piece);
                                               return true;
                                             }) &&
                       comparison->Ends();
    // Closed first: Windows replaces no file that is open without delete sharing.
    comparison.reset();
    if (!holds) {
      digest = ContentDigest();
      // A piece that cannot be made fails the save; the file stays as it was.
      const auto writeForm = [&](const platform::ContentSink& put) {
        return WriteSettingsInPieces(document, [&](std::string_view piece) {
          note(piece);
          return put(piece);
        });
      };
      if (!platform::ReplaceFileContents(path, writeForm)) return 0;
    }
    if (saved != nullptr) *saved = digest.Content();
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CSettingsDocument::Save() { return SaveSettingsFile(*this, m_path); }

int CSettingsDocument::SaveAs(std::string_view path) {
  try {
    m_path = std::string(settings_text::CutAtNul(path));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return Save();
}
