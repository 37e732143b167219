#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Which file a path reaches, whatever the path's spelling: two paths reach the same file when
// their identities are equal (a link, another letter case, a folder reached twice). A file
// replaced by a save is a new file with an identity of its own.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path, links followed; none when nothing is there or the system
// cannot tell.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

}  // namespace platform
