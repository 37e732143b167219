#pragma once

#include <string>

namespace platform {

// How the system names the file or folder that path reaches, for showing to the player: on POSIX
// the path on the disk, every element in its own letter case; on Windows the path as given. A path
// that reaches nothing is shown as given.
std::string PathOnDisk(const std::string& path);

// How the system names the file that a creation (or replacement) of path makes, for showing to
// the player before it is made: on POSIX the existing folders as they stand on the disk, and the
// last element as the creation names it: the entry that matches it (the exact name first, else
// without regard to case), else the element itself converted from the code page to the disk's
// encoding. So a path that reaches a file gets the name PathOnDisk gives. A path whose folder
// does not exist, that ends with a separator, or whose name cannot be created, is shown as
// PathOnDisk shows it. On Windows the path as given.
std::string PathOnDiskForCreate(const std::string& path);

}  // namespace platform
