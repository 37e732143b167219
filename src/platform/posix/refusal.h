#pragma once

#include <sys/stat.h>

#include <cerrno>

#include "platform/change_failure.h"

namespace platform::posix {

// A file without any write permission bit is read-only for every user, root included, as the
// read-only attribute of a Windows file is: the player marked it so that nothing changes it.
inline bool IsMarkedReadOnly(const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// What errno error, from a change of a file or folder that is not marked read-only, tells of it:
// EACCES and EPERM refuse this program's rights; a program with the system's full rights could
// make the change.
inline ChangeFailure FailureOfErrno(int error) {
  return error == EACCES || error == EPERM ? ChangeFailure::kLacksRights : ChangeFailure::kOther;
}

}  // namespace platform::posix
