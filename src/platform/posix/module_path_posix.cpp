// The module path on Linux: the executable's real file, shown in Windows form.
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "common/system_module_path.h"
#include "platform/module_path.h"
#include "posix/executable_file.h"
#include "posix/windows_path.h"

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
  std::string path = posix::ExecutableFile();
  // Presented in Windows form, as the game names it: /home/u/sim/soundsetup is
  // \home\u\sim\soundsetup, and a folder named in UTF-8 on the disk is named in the code page.
  if (std::optional<std::string> listed = posix::ListedPath(path)) return *std::move(listed);
  // A name the game cannot see: the program keeps its title, with "?" for each byte that is no
  // ASCII character, as Wine writes a character the code page has not. No path element with a
  // "?" reaches anything on the disk, so the installation stays unknown.
  for (char& c : path) {
    if (c == '/') c = '\\';
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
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
