#pragma once

#include <cstdint>
#include <string>

#include "platform/object.h"

namespace platform {

// The lock that lets one run at a time change an installation: a second run that asks for it
// waits until the first lets it go, then runs. It leaves no file in the installation: on POSIX it
// is a lock on the installation's folder itself; on Windows a named mutex of the folder's path,
// upper-cased as the system matches names. A run that ends in any way, killed included, lets it go.
class InstallationLock : public CObject {
 public:
  // Waits until no other run holds the lock of the installation at root (a full folder path,
  // ending with a backslash), then holds it. When the system cannot give the lock (the folder
  // cannot be opened, the name is refused), nothing is held and the run goes on without it.
  explicit InstallationLock(const std::string& root);
  // Lets the lock go.
  ~InstallationLock() override;

  bool IsHeld() const;

 private:
  std::intptr_t m_handle;
};

}  // namespace platform
