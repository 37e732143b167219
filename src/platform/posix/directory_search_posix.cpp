#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/directory_search.h"
#include "posix/windows_path.h"

namespace platform {

struct DirectorySearch::State {
  std::vector<FoundEntry> entries;  // the whole listing, taken at the start, in listing order
  std::size_t next = 0;
};

namespace {

unsigned long AttributesFrom(const struct stat& info) {
  unsigned long attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

unsigned long AttributesAt(const std::string& path) {
  struct stat info;
  // A link to a folder lists as a folder, as a junction does on Windows; a broken link as a file.
  if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0) {
    return FILE_ATTRIBUTE_NORMAL;
  }
  return AttributesFrom(info);
}

// An entry as a listing gives it: the type that the folder records says whether it is a folder,
// and the rest of its attributes is looked up only when asked for. A link, or a folder that
// records no types, is looked at now.
FoundEntry Listed(std::string name, std::string path, unsigned char type) {
  if (type == DT_DIR) return {std::move(name), FILE_ATTRIBUTE_DIRECTORY, std::move(path)};
  if (type == DT_REG) return {std::move(name), 0, std::move(path)};
  const unsigned long attributes = AttributesAt(path);
  return {std::move(name), attributes, {}};
}

// Puts entries in the listing order. Each name's key is worked out once, not at every comparison,
// and the keys of all of them share one text; what is sorted is small: each key and its entry.
void SortInListingOrder(std::vector<FoundEntry>& entries) {
  std::u16string keys;
  std::vector<std::size_t> keyEnds;
  keyEnds.reserve(entries.size());
  for (const FoundEntry& entry : entries) {
    posix::AppendListingKey(entry.name, keys);
    keyEnds.push_back(keys.size());
  }
  struct Placed {
    std::u16string_view key;
    std::size_t entry;
  };
  std::vector<Placed> order;
  order.reserve(entries.size());
  std::size_t start = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    order.push_back({std::u16string_view(keys).substr(start, keyEnds[i] - start), i});
    start = keyEnds[i];
  }
  std::sort(order.begin(), order.end(), [&](const Placed& a, const Placed& b) {
    const int byKey = a.key.compare(b.key);
    return byKey != 0 ? byKey < 0
                      : posix::ListingLess(entries[a.entry].name, entries[b.entry].name);
  });
  std::vector<FoundEntry> sorted;
  sorted.reserve(order.size());
  for (const Placed& placed : order) sorted.push_back(std::move(entries[placed.entry]));
  entries = std::move(sorted);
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
      first = {pattern, S_ISLNK(info.st_mode) ? AttributesAt(*exact) : AttributesFrom(info), {}};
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
    state->entries.push_back({*listed, AttributesAt(posix::Join(folder, *found)), {}});
  } else {
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) return nullptr;
    while (const dirent* entry = ::readdir(listing.get())) {
      const std::string_view disk = entry->d_name;
      std::optional<std::string> name =
          (disk == "." || disk == "..") ? std::string(disk) : posix::ListedName(disk);
      if (name && posix::MatchesPattern(*name, pattern)) {
        state->entries.push_back(
            Listed(std::move(*name), posix::Join(folder, disk), entry->d_type));
      }
    }
    SortInListingOrder(state->entries);
  }
  if (state->entries.empty()) return nullptr;
  // Each entry is handed out once.
  first = std::move(state->entries[0]);
  state->next = 1;
  return std::unique_ptr<DirectorySearch>(new DirectorySearch(std::move(state)));
}

unsigned long DirectorySearch::AttributesOf(const FoundEntry& entry) {
  return entry.settledFrom.empty() ? entry.attributes : AttributesAt(entry.settledFrom);
}

bool DirectorySearch::Next(FoundEntry& entry) {
  if (m_state->next >= m_state->entries.size()) return false;
  entry = std::move(m_state->entries[m_state->next++]);
  return true;
}

}  // namespace platform
