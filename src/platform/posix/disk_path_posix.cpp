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

}  // namespace platform
