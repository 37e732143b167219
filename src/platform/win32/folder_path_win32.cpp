/*
 * Makes a folder path absolute and sorts the outcome by the attributes or the error code that the
 * system gives for it. The caller's fullPath is written only when a folder is found.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "common/full_path.h"
#include "platform/folder_path.h"

namespace platform {

FolderLookup FullFolderPath(const std::string& path, std::string& fullPath) {
  if (path.empty()) return FolderLookup::kMissing;
  const std::string full = FullPathName(path);
  const DWORD attributes = GetFileAttributesA(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // The error code must be read before another system call can replace it.
    switch (GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
        return FolderLookup::kMissing;
      case ERROR_INVALID_NAME:
        return FolderLookup::kUnnamable;
      default:
        return FolderLookup::kUnreachable;
    }
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return FolderLookup::kNotAFolder;
  fullPath = full;
  return FolderLookup::kFolder;
}

}  // namespace platform
