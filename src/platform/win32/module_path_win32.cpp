#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <utility>

#include "common/system_module_path.h"
#include "platform/module_path.h"

namespace platform {

namespace {

// Windows paths reach 32767 UTF-16 units; in a double-byte code page that is at most twice as
// many bytes. No buffer grows past this.
constexpr std::size_t kLongestPath = 2 * 32768 + 2;

}  // namespace

std::string SystemModuleFilePath() {
  std::string buffer(MAX_PATH, '\0');
  while (true) {
    const DWORD length =
        GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    // A path that filled the buffer may have been cut: ask again with a larger one.
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    if (buffer.size() >= kLongestPath) return std::string();
    buffer.assign(buffer.size() * 2, '\0');
  }
}

bool LongPathName(const std::string& path, std::string& longPath) {
  if (path.empty()) return false;
  std::string buffer(MAX_PATH, '\0');
  // The system gives the size it needs when the buffer is too small; a path that keeps growing
  // between calls is given up after a few rounds.
  for (int round = 0; round < 8; ++round) {
    const DWORD length =
        GetLongPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return false;
    if (length < buffer.size()) {
      buffer.resize(length);
      longPath = std::move(buffer);
      return true;
    }
    if (length > kLongestPath) return false;
    buffer.assign(length, '\0');
  }
  return false;
}

}  // namespace platform
