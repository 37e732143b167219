/*
 * Turns a POSIX folder path into its real path in Windows form, or tells why it cannot. Links are
 * resolved first, then the type is checked, then the name is converted; the caller's string is
 * assigned only when all three succeed.
 */
#include "platform/folder_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "posix/windows_path.h"

namespace platform {

FolderLookup FullFolderPath(const std::string& path, std::string& fullPath) {
  // The real path, as the system gives the executable's: the installation a link leads to.
  const std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr), std::free);
  if (!real) {
    switch (errno) {
      // A link whose target is gone also ends here, as does an empty path.
      case ENOENT:
        return FolderLookup::kMissing;
      case ENOTDIR:
        return FolderLookup::kNotAFolder;
      default:
        return FolderLookup::kUnreachable;
    }
  }
  struct stat info;
  if (::stat(real.get(), &info) != 0) return FolderLookup::kUnreachable;
  if (!S_ISDIR(info.st_mode)) return FolderLookup::kNotAFolder;
  std::optional<std::string> listed = posix::ListedPath(real.get());
  if (!listed) return FolderLookup::kUnnamable;
  fullPath = std::move(*listed);
  return FolderLookup::kFolder;
}

}  // namespace platform
