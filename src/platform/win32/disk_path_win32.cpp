#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/disk_path.h"

namespace platform {

// The path as the system makes it whole, "." and ".." elements taken out: the file it reaches.
std::string PathOnDisk(const std::string& path) {
  if (path.empty()) return path;
  const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::string full(needed, '\0');
  const DWORD length = GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  return full;
}

std::string PathOnDiskForCreate(const std::string& path) { return PathOnDisk(path); }

}  // namespace platform
