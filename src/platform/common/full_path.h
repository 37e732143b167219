#pragma once

#include <string>

namespace platform {

// The full-path form of path, as the system completes a relative path (Windows form); each
// platform defines it.
std::string FullPathName(const std::string& path);

}  // namespace platform
