#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/disk_path.h"
#include "posix/windows_path.h"

namespace platform {
namespace {

// A resolved path that climbs through ".." (or names "."), spelled as the file it reaches: its
// folder as the system reaches it, then its name. Any other path as it is.
std::string AsReached(std::string path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || (path.find("/../") == std::string::npos &&
                                     path.find("/./") == std::string::npos &&
                                     !path.starts_with("../") && !path.starts_with("./"))) {
    return path;
  }
  const std::unique_ptr<char, decltype(&::free)> folder(
      ::realpath(path.substr(0, slash + 1).c_str(), nullptr), &::free);
  if (folder == nullptr) return path;
  return posix::Join(folder.get(), std::string_view(path).substr(slash + 1));
}

}  // namespace

std::string PathOnDisk(const std::string& path) {
  if (const std::optional<std::string> resolved = posix::ResolveExisting(path)) {
    return AsReached(*resolved);
  }
  std::string shown = path;
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

std::string PathOnDiskForCreate(const std::string& path) {
  // The very resolution that the creation goes through (CFile, ReplaceFileContents).
  if (const std::optional<std::string> created = posix::ResolveForCreate(path)) {
    return AsReached(*created);
  }
  return PathOnDisk(path);
}

}  // namespace platform
