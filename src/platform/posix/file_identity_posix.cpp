#include <sys/stat.h>

#include "platform/file_identity.h"
#include "posix/windows_path.h"

namespace platform {

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  struct stat info;
  // A file there under exactly the names as written is the one the path reaches.
  const std::optional<std::string> exact = posix::ExactPathOf(path);
  if (!exact || ::stat(exact->c_str(), &info) != 0) {
    const std::optional<std::string> resolved = posix::ResolveExisting(path);
    if (!resolved || ::stat(resolved->c_str(), &info) != 0) return std::nullopt;
  }
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace platform
