#pragma once

#include <memory>
#include <string>

#include "platform/file_find.h"

namespace platform {

// The system's open directory search behind CFileFind; each platform defines it.
class DirectorySearch {
 public:
  // Starts a search for searchText and puts its first entry into first. Null when the search
  // cannot start or nothing matches.
  static std::unique_ptr<DirectorySearch> Start(const std::string& searchText, FoundEntry& first);
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  // Fetches the next entry; false at the end of the listing or when the fetch fails.
  bool Next(FoundEntry& entry);

  // Every attribute bit of entry, those left to be looked up included.
  static unsigned long AttributesOf(const FoundEntry& entry);

  struct State;  // defined by each platform

 private:
  explicit DirectorySearch(std::unique_ptr<State> state);
  std::unique_ptr<State> m_state;
};

}  // namespace platform
