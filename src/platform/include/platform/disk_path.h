#pragma once

#include <string>

namespace platform {

// How the system names the file or folder that path reaches, for showing to the player: on POSIX
// the path on the disk, every element in its own letter case; on Windows the path as given. A path
// that reaches nothing is shown as given.
std::string PathOnDisk(const std::string& path);

}  // namespace platform
