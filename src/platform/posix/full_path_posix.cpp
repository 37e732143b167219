#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "common/full_path.h"
#include "platform/code_page.h"

namespace platform {

std::string FullPathName(const std::string& path) {
  std::string full;
  if (path.empty() || (path.front() != '\\' && path.front() != '/')) {
    std::unique_ptr<char, void (*)(void*)> cwd(::getcwd(nullptr, 0), std::free);
    full = cwd ? cwd.get() : "";
    full += '\\';
  }
  full += path;
  // Windows form with single separators, as the system completes a path.
  std::string collapsed;
  collapsed.reserve(full.size());
  bool afterSeparator = false;
  for (std::size_t i = 0; i < full.size();) {
    // Steps by whole characters, because the second byte of a double-byte character can equal a
    // backslash, as in code page 932, and must not count as a separator.
    const std::size_t length = CharacterLength(full, i);
    const bool separator = length == 1 && (full[i] == '\\' || full[i] == '/');
    if (separator) {
      if (!afterSeparator) collapsed += '\\';
    } else {
      collapsed.append(full, i, length);
    }
    afterSeparator = separator;
    i += length;
  }
  return collapsed;
}

}  // namespace platform
