#pragma once

#include <string>

namespace platform {

// The running executable's full path in UTF-16, so that any name of its folder reaches it, as the
// system reports it; empty when the system cannot tell.
std::wstring SystemModuleWidePath();

}  // namespace platform
