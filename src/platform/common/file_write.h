#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Writing to an open file in the same system calls on every platform, each one counted by the
// fault seam as a write (platform/fault_injection.h).
namespace platform {

// One system write call of at most fault::kLargestWrite bytes to the open file (a descriptor on
// POSIX, a HANDLE on Windows, held as CFile holds it), made again when a signal interrupts it.
// The count of bytes written, or -1 when it failed. Each platform defines it.
std::int64_t SystemWrite(std::intptr_t file, const char* bytes, std::size_t count);

// Writes all of bytes to the open file, in calls of SystemWrite of at most fault::kLargestWrite
// bytes each. False when a call failed or wrote nothing; what the calls before it wrote stays.
bool WriteAll(std::intptr_t file, std::string_view bytes);

}  // namespace platform
