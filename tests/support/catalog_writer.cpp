/*
 * Builds an archive in memory as one byte string, sizing the directory first because its records
 * hold absolute offsets to data appended after it.
 */
#include "support/catalog_writer.h"

namespace testing_support {

std::string LittleEndian32(std::uint32_t value) {
  std::string bytes(4, '\0');
  // Shifting takes the lowest byte first whatever the host's byte order: 0x0102 gives 02 01 00 00.
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
  return bytes;
}

std::string CatalogPrologue(std::int32_t count, const CatalogHeader& header) {
  std::string leading = header.leading;
  leading.resize(16, '\0');
  return leading + LittleEndian32(static_cast<std::uint32_t>(count)) +
         LittleEndian32(header.first) + LittleEndian32(header.second);
}

std::string DirectoryRecord(std::uint32_t offset, std::string_view nameField) {
  return DirectoryRecord(offset, static_cast<std::uint32_t>(nameField.size()), nameField);
}

std::string DirectoryRecord(std::uint32_t offset, std::uint32_t nameLength,
                            std::string_view nameBytes) {
  return LittleEndian32(offset) + LittleEndian32(nameLength) + std::string(nameBytes);
}

std::string WriteCatalog(const std::vector<CatalogMember>& members, const CatalogHeader& header) {
  std::size_t directoryEnd = CatalogPrologue(0, header).size();
  // Must match the size DirectoryRecord writes, or the offsets miss their data: a single member
  // "a.wav" starts at 28 + 8 + 5 + 1 = 42.
  for (const CatalogMember& member : members) directoryEnd += 8 + member.name.size() + 1;

  std::string archive = CatalogPrologue(static_cast<std::int32_t>(members.size()), header);
  std::size_t offset = directoryEnd;
  for (const CatalogMember& member : members) {
    // The stored name length counts the zero byte added here.
    archive += DirectoryRecord(static_cast<std::uint32_t>(offset), member.name + '\0');
    offset += member.data.size();
  }
  for (const CatalogMember& member : members) archive += member.data;
  return archive;
}

}  // namespace testing_support
