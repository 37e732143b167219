// Writes to a file, made of the platform's system write calls in the same way everywhere.
#include "common/file_write.h"

#include "platform/fault_injection.h"
#include "platform/file.h"

namespace platform {

bool WriteAll(std::intptr_t file, std::string_view bytes) {
  while (!bytes.empty()) {
    if (fault::ShouldFail(fault::Step::kWrite)) return false;
    const std::size_t count =
        bytes.size() < fault::kLargestWrite ? bytes.size() : fault::kLargestWrite;
    const std::int64_t written = SystemWrite(file, bytes.data(), count);
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace platform

bool CFile::Write(const void* buffer, std::size_t count) {
  return IsOpen() &&
         platform::WriteAll(m_handle, std::string_view(static_cast<const char*>(buffer), count));
}
