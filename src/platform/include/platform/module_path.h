#pragma once

#include <string>

namespace platform {

// The running executable's full path, in Windows form ("\" separators). Not limited in length.
// Empty when the system cannot tell.
std::string ModuleFilePath();

// Puts the long form of path into longPath (every short 8.3 element replaced by its long name; on
// POSIX the path as given). False when the system cannot give it; longPath is then unchanged.
bool LongPathName(const std::string& path, std::string& longPath);

}  // namespace platform

namespace platform {
// For tests: makes ModuleFilePath give path (Windows form) instead of the real executable's path,
// so that an installation can be laid anywhere. An empty path restores the real one.
void SetModuleFilePathForTesting(std::string path);
// For tests: makes ModuleFilePath fail as when the system cannot tell (it gives the empty text),
// until the next SetModuleFilePathForTesting.
void SetModuleFilePathUnknownForTesting();
}  // namespace platform
