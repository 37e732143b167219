// Deleting a file and saving one atomically on Linux, with the Windows path rules and the
// read-only mark that a file without write permission bits carries.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "common/change_record.h"
#include "common/content_write.h"
#include "common/file_write.h"
#include "common/save_temporary_name.h"
#include "platform/fault_injection.h"
#include "platform/file_ops.h"
#include "posix/interrupted_save.h"
#include "posix/refusal.h"
#include "posix/windows_path.h"

namespace platform {
namespace {

// Six letters or digits, as the name of a temporary file of a save has them.
std::string RandomSuffix() {
  static constexpr char kCharacters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator(std::random_device{}() ^
                                   (static_cast<std::uint64_t>(::getpid()) << 32));
  std::string suffix(6, '0');
  for (char& c : suffix) c = kCharacters[generator() % (sizeof kCharacters - 1)];
  return suffix;
}

// Where a save of path writes: the file that path finally names, through its links (it may not
// exist yet), as the folder that holds it and its name there. A temporary file of the save is
// named relative to that folder: its path may be longer than the system takes whole where the
// target's still fits.
struct SaveTarget {
  std::string file;
  std::string folder;
  std::string name;
};
std::optional<SaveTarget> SaveTargetOf(const std::string& path) {
  const std::optional<std::string> named = posix::ResolveForCreate(path);
  std::optional<std::string> file = named ? posix::FollowLinks(*named) : std::nullopt;
  if (!file) return std::nullopt;
  const std::size_t slash = file->rfind('/');
  std::string folder = slash == std::string::npos ? "." : file->substr(0, slash + 1);
  std::string name = slash == std::string::npos ? *file : file->substr(slash + 1);
  return SaveTarget{std::move(*file), std::move(folder), std::move(name)};
}

// The file that RemoveFile deletes at path: none for a folder or a read-only file.
std::optional<std::string> RemovableFile(const std::string& path) {
  const std::optional<std::string> resolved = posix::ResolveExisting(path);
  if (!resolved) return std::nullopt;
  struct stat info;
  if (::lstat(resolved->c_str(), &info) != 0 || S_ISDIR(info.st_mode) ||
      posix::IsMarkedReadOnly(info)) {
    return std::nullopt;
  }
  return resolved;
}

ChangeFailure RemoveOnDisk(const std::string& path) {
  const std::optional<std::string> file = RemovableFile(path);
  if (!file) return ChangeFailure::kOther;
  return ::unlink(file->c_str()) == 0 ? ChangeFailure::kNone : posix::FailureOfErrno(errno);
}

ChangeFailure SaveOnDisk(const std::string& path,
                         const std::function<bool(const ContentSink&)>& write) {
  const std::optional<SaveTarget> target = SaveTargetOf(path);
  if (!target) return ChangeFailure::kOther;

  struct stat existing;
  const bool exists = ::stat(target->file.c_str(), &existing) == 0;
  // A read-only file stays as its owner marked it.
  if (exists && (S_ISDIR(existing.st_mode) || posix::IsMarkedReadOnly(existing))) {
    return ChangeFailure::kOther;
  }
  // A file that others may write, but not this program.
  if (exists && ::faccessat(AT_FDCWD, target->file.c_str(), W_OK, AT_EACCESS) != 0) {
    return posix::FailureOfErrno(errno);
  }

  const std::string& name = target->name;
  const int folder = ::open(target->folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return posix::FailureOfErrno(errno);
  std::string temporary;
  int fd = -1;
  int createError = 0;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary =
        name + std::string(kSaveTemporaryInfix) + RandomSuffix() + std::string(kSaveTemporaryEnd);
    // A signal between the creation and the naming would leave the file behind.
    const posix::SignalsHeldBack heldBack;
    fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    createError = errno;
    if (fd >= 0) posix::SetSaveTemporary(folder, temporary.c_str());
    if (fd < 0 && createError != EEXIST) break;
  }
  if (fd < 0) {
    ::close(folder);
    // A folder that this program may not write to.
    return posix::FailureOfErrno(createError);
  }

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
  ok = ok && WriteContent(write, [fd](std::string_view piece) { return WriteAll(fd, piece); });
  ok = ok && !fault::ShouldFail(fault::Step::kFlush) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // Only the rename, of the steps after the creation, can be refused for rights (a folder that
  // keeps others' files, the target held by another user); the others fail as a disk does.
  ChangeFailure failure = ok ? ChangeFailure::kNone : ChangeFailure::kOther;
  if (ok && fault::ShouldFail(fault::Step::kRename)) {
    failure = ChangeFailure::kOther;
  } else if (ok && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    failure = posix::FailureOfErrno(errno);
  }
  ok = failure == ChangeFailure::kNone;
  if (!ok) ::unlinkat(folder, temporary.c_str(), 0);
  // From here a signal finds no temporary file to remove (after the rename its name is free).
  posix::SetSaveTemporary(-1, nullptr);
  // The rename lasts once the folder is on the disk.
  if (ok) ::fsync(folder);
  ::close(folder);
  return failure;
}

}  // namespace

bool RemoveFile(const std::string& path) {
  return MakeChange([&path] { return RemoveOnDisk(path); });
}

bool IsRemovableFile(const std::string& path) { return RemovableFile(path).has_value(); }

bool ReplaceFileContents(const std::string& path,
                         const std::function<bool(const ContentSink&)>& write) {
  return MakeChange([&] { return SaveOnDisk(path, write); });
}

void RemoveStoppedSaves(const std::string& path) {
  // The folder that a save of path makes its temporary files in, and only that one.
  const std::optional<SaveTarget> target = SaveTargetOf(path);
  if (!target) return;
  const std::string_view name = target->name;
  const int folder = ::open(target->folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  DIR* const listing = ::fdopendir(folder);
  if (listing == nullptr) {
    ::close(folder);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view candidate(entry->d_name);
    struct stat info;
    // Only a file of our own name, never a folder or a link that such a name was given.
    if (IsSaveTemporaryOf(candidate, name) &&
        ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

}  // namespace platform
