#include "catalog/catalog_archive.h"

#include <limits>
#include <new>
#include <utility>

#include "platform/code_page.h"
#include "platform/file_ops.h"

namespace {

constexpr std::int64_t kCountOffset = 16;
constexpr std::int64_t kDirectoryOffset = 28;
// A record's data offset and name length; its name follows.
constexpr std::int64_t kRecordFixedBytes = 8;

// Reads count bytes at the current position; false when the file gives fewer or the read fails.
bool ReadExactly(CFile& file, void* buffer, std::size_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const std::int64_t got = file.Read(bytes + done, count - done);
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool ReadUint32(CFile& file, std::uint32_t& value) {
  unsigned char bytes[4];
  if (!ReadExactly(file, bytes, sizeof bytes)) return false;
  value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return true;
}

}  // namespace

CCatalogArchive::CCatalogArchive() = default;

CCatalogArchive::~CCatalogArchive() {
  m_entries.clear();
  if (!m_closed) Close();
}

void CCatalogArchive::Open(const std::string& path) {
  m_closed = false;
  m_path = path;
  // The game opens an archive once; should an object be opened again, it forgets the directory of
  // the previous file, whose offsets mean nothing in the new one.
  m_file.Close();
  m_entries.clear();
  if (!m_file.Open(path, CFile::modeRead | CFile::shareExclusive)) return;
  // A directory too large for the memory left is not read at all.
  try {
    ReadDirectory();
  } catch (const std::bad_alloc&) {
    std::vector<std::unique_ptr<CatalogEntry>>().swap(m_entries);
  }
}

void CCatalogArchive::ReadDirectory() {
  const std::int64_t length = m_file.GetLength();
  if (length < kDirectoryOffset) return;
  if (m_file.Seek(kCountOffset, CFile::begin) != kCountOffset) return;
  std::uint32_t countField = 0;
  std::uint32_t ignored = 0;
  if (!ReadUint32(m_file, countField) || !ReadUint32(m_file, ignored) ||
      !ReadUint32(m_file, ignored)) {
    return;
  }
  const auto count = static_cast<std::int32_t>(countField);
  if (count <= 0) return;
  // A count that more records than the rest of the file can hold cannot be right: such a directory
  // is not read at all, and nothing is allocated for it.
  std::int64_t position = kDirectoryOffset;
  if (count > (length - position) / kRecordFixedBytes) return;
  m_entries.reserve(static_cast<std::size_t>(count));

  for (std::int32_t i = 0; i < count; ++i) {
    std::uint32_t offset = 0;
    std::uint32_t nameLength = 0;
    if (!ReadUint32(m_file, offset) || !ReadUint32(m_file, nameLength)) break;
    position += kRecordFixedBytes;
    // A name that runs past the end of the file ends the directory before this record.
    if (nameLength > length - position) break;
    std::string name(nameLength, '\0');
    if (nameLength > 0 && !ReadExactly(m_file, name.data(), nameLength)) break;
    position += nameLength;
    // The name ends at its terminating zero byte; a field without one is all name.
    const std::size_t zero = name.find('\0');
    if (zero != std::string::npos) name.resize(zero);

    auto entry = std::make_unique<CatalogEntry>();
    entry->offset = offset;
    entry->name = std::move(name);
    m_entries.push_back(std::move(entry));
  }

  // Each member runs up to the next one, the last to the end of the file. Offsets that descend or
  // lie past the end give no size at all rather than one that wraps around.
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const std::int64_t start = m_entries[i]->offset;
    const std::int64_t end = i + 1 < m_entries.size() ? m_entries[i + 1]->offset : length;
    const bool fits = start <= end && end - start <= std::numeric_limits<std::uint32_t>::max();
    m_entries[i]->size = fits ? static_cast<std::uint32_t>(end - start) : 0;
  }
}

bool CCatalogArchive::MemberLiesInFile(std::size_t index, std::int64_t length) const {
  const CatalogEntry& entry = *m_entries[index];
  const std::int64_t start = entry.offset;
  const std::int64_t end = index + 1 < m_entries.size() ? m_entries[index + 1]->offset : length;
  return start <= end && end <= length && end - start == entry.size;
}

std::size_t CCatalogArchive::FindIndex(const std::string& memberName) const {
  const std::string wanted = platform::UpperCase(memberName);
  std::size_t index = 0;
  while (index < m_entries.size() &&
         !platform::EqualIgnoringCaseLocale(wanted, platform::UpperCase(m_entries[index]->name))) {
    ++index;
  }
  return index;
}

const CatalogEntry* CCatalogArchive::FindEntry(const std::string& memberName) const {
  const std::size_t index = FindIndex(memberName);
  return index < m_entries.size() ? m_entries[index].get() : nullptr;
}

int CCatalogArchive::Extract(std::string memberName, std::string destinationFolder) {
  // A member too large for the memory left is not extracted.
  try {
    return ExtractMember(memberName, std::move(destinationFolder));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

std::optional<std::string> CCatalogArchive::ReadMember(const std::string& memberName) {
  try {
    const std::size_t index = FindIndex(memberName);
    if (index == m_entries.size()) return std::nullopt;

    // The directory outlives Close; the member's bytes do not.
    if (!m_file.IsOpen()) return std::nullopt;
    const std::int64_t length = m_file.GetLength();
    if (length < 0 || !MemberLiesInFile(index, length)) return std::nullopt;

    const CatalogEntry& entry = *m_entries[index];
    std::string bytes(entry.size, '\0');
    if (m_file.Seek(entry.offset, CFile::begin) != entry.offset) return std::nullopt;
    // Bytes that the archive does not deliver stay zero; a read that fails gives nothing.
    std::size_t done = 0;
    while (done < bytes.size()) {
      const std::int64_t got = m_file.Read(bytes.data() + done, bytes.size() - done);
      if (got < 0) return std::nullopt;
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return bytes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

int CCatalogArchive::ExtractMember(const std::string& memberName, std::string destinationFolder) {
  const std::optional<std::string> bytes = ReadMember(memberName);
  if (!bytes) return 0;
  // The platform takes "\/" as one separator, so a folder ending in a backslash still works.
  std::string outputPath = std::move(destinationFolder);
  if (outputPath.empty() || outputPath.back() != '/') outputPath += '/';
  outputPath += platform::UpperCase(memberName);
  // All or nothing: a half-written sound list would pass for present on every later run.
  return platform::ReplaceFileContents(outputPath, *bytes) ? 1 : 0;
}

void CCatalogArchive::Close() {
  if (m_closed) return;
  m_file.Close();
  m_closed = true;
}
