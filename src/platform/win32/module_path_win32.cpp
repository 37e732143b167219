#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <utility>

#include "common/system_module_path.h"
#include "platform/module_path.h"
#include "win32/module_wide_path.h"

namespace platform {

namespace {

// Windows paths reach 32767 UTF-16 units; in a double-byte code page that is at most twice as
// many bytes. No buffer grows past this.
constexpr std::size_t kLongestPath = 2 * 32768 + 2;

// The running executable's path as get (GetModuleFileNameA or ...W) gives it; empty when the
// system cannot tell.
template <typename Char, typename Get>
std::basic_string<Char> ModuleFilePathBy(Get get) {
  std::basic_string<Char> buffer(MAX_PATH, Char());
  while (true) {
    const DWORD length = get(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A path that filled the buffer may have been cut: ask again with a larger one.
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    if (buffer.size() >= kLongestPath) return {};
    buffer.assign(buffer.size() * 2, Char());
  }
}

}  // namespace

std::string SystemModuleFilePath() { return ModuleFilePathBy<char>(GetModuleFileNameA); }

std::wstring SystemModuleWidePath() { return ModuleFilePathBy<wchar_t>(GetModuleFileNameW); }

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
