#pragma once

#include <cstdint>

#include "platform/change_failure.h"

namespace platform {

// What the system's error code error, from a failed change of a file, tells of it, given the
// attributes of the file or folder that it changed (as GetFileAttributes gives them;
// INVALID_FILE_ATTRIBUTES when nothing is there). ERROR_ACCESS_DENIED refuses this program's
// rights unless the target is read-only (it stays as the player marked it) or is a folder where a
// file was meant: those refuse every program alike.
ChangeFailure FailureOfError(std::uint32_t error, std::uint32_t attributes);

}  // namespace platform
