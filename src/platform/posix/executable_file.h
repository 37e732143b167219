#pragma once

#include <string>

namespace platform::posix {

// The running program's file as the system names it (the target of /proc/self/exe, "/"
// separators), for starting the program again; empty when the system cannot tell. The module
// path is this file in Windows form.
std::string ExecutableFile();

}  // namespace platform::posix
