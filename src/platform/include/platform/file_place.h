#pragma once

#include <optional>
#include <string>

#include "platform/file_identity.h"

namespace platform {

// The entry of a folder that a path leads to, whether a file is there yet or not: the folder that
// holds it and its name there as the system matches names (without regard to case), links to the
// file followed or not (Links). Two paths lead to the same place when their places are equal,
// whatever their spelling, letter case or linked folders: a file created through one is the file
// the other opens. A hard link is a place of its own: replacing or deleting the file at one place
// leaves the other as it was.
struct FilePlace {
  FileIdentity folder;
  std::u16string name;  // the name, folded to the one case the system matches names in
  bool operator==(const FilePlace&) const = default;
};

// Whether a place is that of the entry that path names or of the file its links lead to. An open
// or a creation goes where the links lead; a deletion takes the link itself.
enum class Links { kFollow, kOwnEntry };

// The place path leads to; none when its folder does not exist, when it ends with a separator, or
// when its name is none that a file can have.
std::optional<FilePlace> PlaceOf(const std::string& path, Links links = Links::kFollow);

}  // namespace platform
