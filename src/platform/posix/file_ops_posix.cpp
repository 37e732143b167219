#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/fault_injection.h"
#include "platform/file_ops.h"
#include "posix/interrupted_save.h"
#include "posix/windows_path.h"

namespace platform {
namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;

// Follows symbolic links from path to the file that they finally name (which may not exist yet).
std::optional<std::string> FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    if (target.front() != '/') {
      const std::size_t slash = path.rfind('/');
      target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
    path = target;
  }
  return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    if (fault::ShouldFail(fault::Step::kWrite)) return false;
    const std::size_t chunk = bytes.size() < kWriteChunk ? bytes.size() : kWriteChunk;
    const ssize_t put = ::write(fd, bytes.data(), chunk);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A file without any write permission bit is read-only for every user, root included, as the
// read-only attribute of a Windows file is: the player marked it so that nothing changes it.
bool IsMarkedReadOnly(const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool RemoveFile(const std::string& path) {
  const std::optional<std::string> resolved = posix::ResolveExisting(path);
  if (!resolved) return false;
  struct stat info;
  if (::lstat(resolved->c_str(), &info) != 0 || S_ISDIR(info.st_mode) || IsMarkedReadOnly(info)) {
    return false;
  }
  return ::unlink(resolved->c_str()) == 0;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const std::optional<std::string> named = posix::ResolveForCreate(path);
  if (!named) return false;
  const std::optional<std::string> target = FollowLinks(*named);
  if (!target) return false;

  struct stat existing;
  const bool exists = ::stat(target->c_str(), &existing) == 0;
  if (exists && (S_ISDIR(existing.st_mode) || IsMarkedReadOnly(existing) ||
                 ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)) {
    return false;  // a read-only file stays as its owner marked it
  }

  const std::size_t slash = target->rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target->substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? *target : target->substr(slash + 1);
  std::string temporary =
      (slash == std::string::npos ? std::string() : folder) + name + ".soundsetup-XXXXXX.tmp";
  int fd = -1;
  {
    // A signal between the creation and the naming would leave the file behind.
    const posix::SignalsHeldBack heldBack;
    fd = ::mkostemps(temporary.data(), 4, O_CLOEXEC);
    if (fd >= 0) posix::SetSaveTemporary(temporary.c_str());
  }
  if (fd < 0) return false;

  bool ok = true;
  if (exists) {
    ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    if (ok && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
      // Only possible with the privilege to give files away; without it the owner changes.
      (void)!::fchown(fd, existing.st_uid, existing.st_gid);
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ::fchmod(fd, 0666 & ~mask) == 0;
  }
  ok = ok && WriteAll(fd, bytes);
  ok = ok && !fault::ShouldFail(fault::Step::kFlush) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && !fault::ShouldFail(fault::Step::kRename) &&
       ::rename(temporary.c_str(), target->c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  // From here a signal finds no temporary file to remove (after the rename its name is free).
  posix::SetSaveTemporary(nullptr);
  if (!ok) return false;
  SyncFolder(folder);
  return true;
}

}  // namespace platform
