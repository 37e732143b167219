#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "win32/refusal.h"

namespace platform {

ChangeFailure FailureOfError(std::uint32_t error, std::uint32_t attributes) {
  if (error != ERROR_ACCESS_DENIED) return ChangeFailure::kOther;
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return ChangeFailure::kOther;
  }
  return ChangeFailure::kLacksRights;
}

}  // namespace platform
