/*
 * Identifies where a path leads by its folder's device and inode plus the upper-cased UTF-16 name,
 * so the file itself need not exist yet, though its folder must.
 */
#include <sys/stat.h>

#include "code_pages/code_page_tables.h"
#include "platform/file_place.h"
#include "posix/windows_path.h"

namespace platform {

std::optional<FilePlace> PlaceOf(const std::string& path, Links links) {
  // The entry that a creation of path would make or find, then the file its links lead to.
  const std::optional<std::string> named = posix::ResolveForCreate(path);
  if (!named) return std::nullopt;
  const std::optional<std::string> target =
      links == Links::kFollow ? posix::FollowLinks(*named) : named;
  if (!target) return std::nullopt;
  const std::size_t slash = target->rfind('/');
  // The slash stays in the folder, so "/a" gives "/" and not an empty path.
  const std::string folder = slash == std::string::npos ? "." : target->substr(0, slash + 1);
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  FilePlace place{
      {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}, {}};
  // Without a slash, npos + 1 wraps to 0 and the whole target is the name.
  if (!code_pages::Utf8ToUtf16(std::string_view(*target).substr(slash + 1), place.name)) {
    return std::nullopt;
  }
  for (char16_t& unit : place.name) unit = code_pages::UpperCaseUnit(unit);
  return place;
}

}  // namespace platform
