#pragma once

#include <string>

namespace platform {

// What a folder named by the player (on the command line) turned out to be.
enum class FolderLookup {
  kFolder,       // an existing folder
  kMissing,      // nothing of that name
  kNotAFolder,   // a file, or a path through one
  kUnreachable,  // the system cannot look (a folder on the way it may not search, a loop of links)
  kUnnamable,    // a name that the game cannot see (not in its code page, or no Windows name)
};

// The full path of the folder that path names, the way ModuleFilePath names the executable: on
// POSIX the real path (links followed), in Windows form and in the game's code page; on Windows
// the full path. path is as the system's command line gives it (on POSIX a path on the disk, in
// its encoding); a relative path is taken from the working folder. fullPath is unchanged unless
// the result is kFolder; it may end with a separator (always for the root folder of the file
// system or of a drive).
FolderLookup FullFolderPath(const std::string& path, std::string& fullPath);

}  // namespace platform
