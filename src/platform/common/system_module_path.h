#pragma once

#include <string>

namespace platform {

// The running executable's full path as the system reports it, in Windows form; empty when the
// system cannot tell. ModuleFilePath gives this unless a test has set another path.
std::string SystemModuleFilePath();

}  // namespace platform
