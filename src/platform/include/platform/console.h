#pragma once

#include <string_view>

namespace platform {

// The program's own words on its standard streams: exactly the bytes of text, flushed at once.
// False when they could not all be written (a closed stream, a full disk); nothing else happens
// then. The Windows program has no console, and what it writes there goes nowhere.
bool WriteStandardOutput(std::string_view text);
bool WriteStandardError(std::string_view text);

}  // namespace platform
