#include <unistd.h>

#include <string>

#include "common/system_module_path.h"
#include "platform/module_path.h"

namespace platform {

std::string SystemModuleFilePath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);
  }
  // Presented in Windows form: /home/u/sim/soundsetup is \home\u\sim\soundsetup.
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

bool LongPathName(const std::string& path, std::string& longPath) {
  // POSIX has no short names: the long form is the path as given.
  if (path.empty()) return false;
  longPath = path;
  return true;
}

}  // namespace platform
