#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "common/full_path.h"

namespace platform {

std::string FullPathName(const std::string& path) {
  if (path.empty()) return path;
  std::string buffer(MAX_PATH, '\0');
  // The system gives the size it needs when the buffer is too small; a path that keeps growing
  // between calls is given up after a few rounds.
  for (int round = 0; round < 8; ++round) {
    const DWORD length =
        GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return path;
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.assign(length, '\0');
  }
  return path;
}

}  // namespace platform
