// The module path on Linux: the executable's real file, shown in Windows form.
#include <unistd.h>

#include <algorithm>
#include <string>

#include "common/system_module_path.h"
#include "platform/module_path.h"
#include "posix/executable_file.h"

namespace platform {

std::string posix::ExecutableFile() {
  std::string file(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", file.data(), file.size());
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < file.size()) {
      file.resize(static_cast<std::size_t>(length));
      return file;
    }
    file.resize(file.size() * 2);
  }
}

std::string SystemModuleFilePath() {
  // Presented in Windows form: /home/u/sim/soundsetup is \home\u\sim\soundsetup.
  std::string path = posix::ExecutableFile();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

bool LongPathName(const std::string& path, std::string& longPath) {
  // POSIX has no short names: the long form is the path as given.
  if (path.empty()) return false;
  longPath = path;
  return true;
}

}  // namespace platform
