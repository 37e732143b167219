#pragma once

#include <optional>
#include <string>

#include "platform/file_identity.h"

namespace platform {

// What the system tells of the file or folder at path (UTF-16), links followed: which one it is,
// and whether it is a folder. None when it cannot be opened for its attributes.
struct WideIdentity {
  FileIdentity identity;
  bool folder = false;
};
std::optional<WideIdentity> IdentifyWidePath(const std::wstring& path);

}  // namespace platform
