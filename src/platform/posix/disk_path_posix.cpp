#include <algorithm>
#include <optional>

#include "platform/disk_path.h"
#include "posix/windows_path.h"

namespace platform {

std::string PathOnDisk(const std::string& path) {
  if (const std::optional<std::string> resolved = posix::ResolveExisting(path)) return *resolved;
  std::string shown = path;
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

std::string PathOnDiskForCreate(const std::string& path) {
  // The very resolution that the creation goes through (CFile, ReplaceFileContents).
  if (const std::optional<std::string> created = posix::ResolveForCreate(path)) return *created;
  return PathOnDisk(path);
}

}  // namespace platform
