#include "common/file_write.h"

#include "platform/fault_injection.h"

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
