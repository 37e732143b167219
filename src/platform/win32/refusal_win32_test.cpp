#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include "win32/refusal.h"

namespace {

using platform::ChangeFailure;

// Access denied is a lack of rights on a file or folder that is not read-only, and on a target
// that is not there (a file to be made in a folder that refuses it); a read-only file or a folder
// where a file was meant refuses every program alike. Other errors are no question of rights.
TEST(RefusalWin32, AccessDeniedOnAWritableTargetIsALackOfRights) {
  const struct {
    DWORD error;
    DWORD attributes;
    ChangeFailure failure;
  } cases[] = {
      {ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_NORMAL, ChangeFailure::kLacksRights},
      {ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_ARCHIVE, ChangeFailure::kLacksRights},
      {ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
       ChangeFailure::kLacksRights},
      {ERROR_ACCESS_DENIED, INVALID_FILE_ATTRIBUTES, ChangeFailure::kLacksRights},
      {ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_READONLY, ChangeFailure::kOther},
      {ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE,
       ChangeFailure::kOther},
      {ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_DIRECTORY, ChangeFailure::kOther},
      {ERROR_SHARING_VIOLATION, FILE_ATTRIBUTE_NORMAL, ChangeFailure::kOther},
      {ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES, ChangeFailure::kOther},
      {ERROR_DISK_FULL, FILE_ATTRIBUTE_NORMAL, ChangeFailure::kOther},
      {ERROR_WRITE_PROTECT, FILE_ATTRIBUTE_NORMAL, ChangeFailure::kOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::FailureOfError(c.error, c.attributes), c.failure)
        << "error " << c.error << ", attributes " << c.attributes;
  }
}

}  // namespace
