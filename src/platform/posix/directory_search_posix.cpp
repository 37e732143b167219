#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/directory_search.h"
#include "posix/windows_path.h"

namespace platform {

struct DirectorySearch::State {
  std::vector<FoundEntry> entries;  // the whole listing, taken at the start, in listing order
  std::size_t next = 0;
};

namespace {

unsigned long AttributesOf(const std::string& path) {
  struct stat info;
  // A link to a folder lists as a folder, as a junction does on Windows; a broken link as a file.
  if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0) {
    return FILE_ATTRIBUTE_NORMAL;
  }
  unsigned long attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

DirectorySearch::DirectorySearch(std::unique_ptr<State> state) : m_state(std::move(state)) {}
DirectorySearch::~DirectorySearch() = default;

std::unique_ptr<DirectorySearch> DirectorySearch::Start(const std::string& searchText,
                                                        FoundEntry& first) {
  const posix::SplitPath split = posix::Split(searchText);
  // A search text that ends with a separator names no entry and finds nothing.
  if (searchText.empty() || split.trailingSeparator || split.elements.empty()) return nullptr;
  const std::string& pattern = split.elements.back();
  const std::optional<std::string> resolvedFolder =
      posix::WalkElements(split, split.elements.size() - 1);
  if (!resolvedFolder) return nullptr;
  const std::string& folder = *resolvedFolder;

  auto state = std::make_unique<State>();
  if (!HasWildcard(pattern)) {
    std::optional<std::string> found = posix::FindEntry(folder, pattern);
    if (!found) return nullptr;
    const std::string path = posix::Join(folder, *found);
    struct stat info;
    std::optional<std::string> listed =
        (*found == "." || *found == "..") ? found : posix::ListedName(*found);
    if (!listed || ::lstat(path.c_str(), &info) != 0) return nullptr;
    state->entries.push_back({*listed, AttributesOf(path)});
  } else {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) return nullptr;
    while (const dirent* entry = ::readdir(listing.get())) {
      const std::string disk = entry->d_name;
      std::optional<std::string> name =
          (disk == "." || disk == "..") ? disk : posix::ListedName(disk);
      if (name && posix::MatchesPattern(*name, pattern)) {
        state->entries.push_back({*name, AttributesOf(posix::Join(folder, disk))});
      }
    }
    std::sort(state->entries.begin(), state->entries.end(),
              [](const FoundEntry& a, const FoundEntry& b) {
                return posix::ListingLess(a.name, b.name);
              });
  }
  if (state->entries.empty()) return nullptr;
  first = state->entries[0];
  state->next = 1;
  return std::unique_ptr<DirectorySearch>(new DirectorySearch(std::move(state)));
}

bool DirectorySearch::Next(FoundEntry& entry) {
  if (m_state->next >= m_state->entries.size()) return false;
  entry = m_state->entries[m_state->next++];
  return true;
}

}  // namespace platform
