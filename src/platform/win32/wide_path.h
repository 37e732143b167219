#pragma once

#include <string>

namespace platform {

// A path of the ANSI code page in UTF-16, as the system's ...A calls take it: a byte that the
// code page does not define becomes its default character. Empty for an empty path or one too
// long to convert.
std::wstring WidePath(const std::string& path);

}  // namespace platform
