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

unsigned long AttributesOf(const struct stat& info) {
  unsigned long attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

unsigned long AttributesOf(const std::string& path) {
  struct stat info;
  // A link to a folder lists as a folder, as a junction does on Windows; a broken link as a file.
  if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0) {
    return FILE_ATTRIBUTE_NORMAL;
  }
  return AttributesOf(info);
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
  // The usual search names one entry exactly as it is on the disk: one system call finds it.
  if (!HasWildcard(pattern)) {
    const std::optional<std::string> exact = posix::ExactPath(split);
    struct stat info;
    if (exact && pattern != "." && pattern != ".." && ::lstat(exact->c_str(), &info) == 0) {
      first = {pattern, S_ISLNK(info.st_mode) ? AttributesOf(*exact) : AttributesOf(info)};
      return std::unique_ptr<DirectorySearch>(new DirectorySearch(std::make_unique<State>()));
    }
  }
  const std::optional<std::string> resolvedFolder =
      posix::WalkElements(split, split.elements.size() - 1);
  if (!resolvedFolder) return nullptr;
  const std::string& folder = *resolvedFolder;

  auto state = std::make_unique<State>();
  if (!HasWildcard(pattern)) {
    std::optional<std::string> found = posix::FindEntry(folder, pattern);
    if (!found) return nullptr;
    std::optional<std::string> listed =
        (*found == "." || *found == "..") ? found : posix::ListedName(*found);
    if (!listed) return nullptr;
    // FindEntry found it there: a name it gives exists, or existed a moment ago.
    state->entries.push_back({*listed, AttributesOf(posix::Join(folder, *found))});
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
