#pragma once

#include <memory>
#include <string>

#include "platform/object.h"

#ifndef FILE_ATTRIBUTE_DIRECTORY
inline constexpr unsigned long FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr unsigned long FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr unsigned long FILE_ATTRIBUTE_SYSTEM = 0x04;
inline constexpr unsigned long FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr unsigned long FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr unsigned long FILE_ATTRIBUTE_NORMAL = 0x80;
#endif

namespace platform {
class DirectorySearch;  // the system's open search, one implementation per platform
struct FoundEntry {
  std::string name;
  // Whether the entry is a folder is always settled. When settledFrom is not empty, the other
  // attribute bits are still to be looked up there (on the disk), when someone asks for them.
  unsigned long attributes = 0;
  std::string settledFrom;
};
}  // namespace platform

// Directory search. FindFile starts a search for a name or a pattern ("*" and "?"); every call of
// FindNextFile makes the entry fetched ahead the current one and fetches the next.
class CFileFind : public CObject {
 public:
  CFileFind();
  ~CFileFind() override;

  // Starts a search. False when no entry matches, the folder does not exist, or the text is not a
  // valid search (a text ending with a separator finds nothing). On success the search folder is
  // the full-path form of the text cut at its last "\" or "/".
  bool FindFile(const std::string& searchText);
  // Makes the entry fetched ahead current and fetches the next one. Returns whether a next entry
  // was fetched; the current entry is valid either way. False when no search is open.
  bool FindNextFile();
  // True when the current entry has any of the attribute bits of mask.
  bool MatchesMask(unsigned long mask) const;
  // True when the current entry is a folder named "." or "..".
  bool IsDots() const;
  // The current entry's name as the system lists it.
  std::string GetFileName() const;
  // The search folder, a backslash unless it ends with "\" or "/", then the current entry's name.
  std::string GetFilePath() const;
  // Ends the search; destruction does the same.
  void Close();

 private:
  std::unique_ptr<platform::DirectorySearch> m_search;
  std::string m_folder;
  platform::FoundEntry m_current;
  platform::FoundEntry m_ahead;
  bool m_hasCurrent = false;
  bool m_hasAhead = false;
};
