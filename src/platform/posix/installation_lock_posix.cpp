#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/installation_lock.h"
#include "posix/windows_path.h"

namespace platform {
namespace {
constexpr std::intptr_t kNotHeld = -1;
}  // namespace

InstallationLock::InstallationLock(const std::string& root) : m_handle(kNotHeld) {
  const std::optional<std::string> folder = posix::ResolveExisting(root);
  if (!folder) return;
  // Every spelling of the root reaches the same folder, and the lock belongs to the folder.
  const int fd = ::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd);
    return;
  }
  m_handle = fd;
}

InstallationLock::~InstallationLock() {
  // Closing the folder lets the lock go.
  if (IsHeld()) ::close(static_cast<int>(m_handle));
}

bool InstallationLock::IsHeld() const { return m_handle != kNotHeld; }

}  // namespace platform
