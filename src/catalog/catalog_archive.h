#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/object.h"

// One member of the game's catalog archive as its directory lists it.
struct CatalogEntry {
  std::string name;          // as stored, in its stored letter case
  std::uint32_t offset = 0;  // position of the member's first byte in the archive file
  std::uint32_t size = 0;  // up to the next member's offset, the last one up to the end of the file
};

// Reader of the game's catalog archive (flight\flightdata.cat): a directory of named members, then
// the members' bytes back to back in directory order, the last one running to the end of the file.
// The archive is only read, never written.
//
// Layout, all numbers 32-bit little-endian: 16 bytes never read; at offset 16 the signed member
// count; two values that are read past; from offset 28 the directory records back to back, each the
// member's data offset, the name length N (terminating zero byte included) and N name bytes.
//
// A damaged archive is read safely: the directory ends where a record or a name would not fit in
// the file, and a member whose bytes do not lie inside the file (an offset past the end, or a next
// member that starts before it) is listed but never extracted.
//
// Calling order: construct, Open once, Extract any number of times, Close, destroy.
class CCatalogArchive : public CObject {
 public:
  CCatalogArchive();
  ~CCatalogArchive() override;

  // Opens the archive at path for reading, denying other openers while it is open, and reads its
  // directory. When the file does not open, the directory stays empty. Reports nothing.
  void Open(const std::string& path);

  // Writes the member whose name matches memberName into destinationFolder, under memberName
  // upper-cased. Names match when their upper-cased forms are equal by the code page's locale-aware
  // comparison without regard to case; of several matching members only the first in directory
  // order is ever written. The output path is destinationFolder, a "/" unless it already ends with
  // one, and the upper-cased name; an existing file there is replaced all or nothing, so a reader
  // of the output never sees part of a member. Returns 1 when a member matched and was written; 0
  // when none matched, when the matching member does not lie inside the archive file or cannot be
  // read, or when the output cannot be written. Nothing is written when the result is 0.
  int Extract(std::string memberName, std::string destinationFolder);

  // The bytes that Extract would write for memberName, or none when it would write nothing (no
  // member matches, it does not lie inside the file, a read fails, or memory runs out).
  std::optional<std::string> ReadMember(const std::string& memberName);

  // The entry that Extract writes for memberName: the first whose upper-cased name matches the
  // upper-cased memberName. Null when none matches.
  const CatalogEntry* FindEntry(const std::string& memberName) const;

  // Closes the archive file; a second call does nothing. The directory stays as it was.
  void Close();

  // The directory in the order of the records in the file.
  const std::vector<std::unique_ptr<CatalogEntry>>& Entries() const { return m_entries; }

 private:
  // The step of Open that loads the directory from the opened file.
  void ReadDirectory();
  // Extract, where running out of memory throws.
  int ExtractMember(const std::string& memberName, std::string destinationFolder);
  // The index of the entry that memberName matches, or the number of entries when none does.
  std::size_t FindIndex(const std::string& memberName) const;
  // Whether the bytes of the entry at index lie inside an archive file of length bytes.
  bool MemberLiesInFile(std::size_t index, std::int64_t length) const;

  CFile m_file;
  std::string m_path;
  std::vector<std::unique_ptr<CatalogEntry>> m_entries;
  bool m_closed = false;
};
