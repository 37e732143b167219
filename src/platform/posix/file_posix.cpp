// Files opened by path on Linux, with the Windows path rules, and the system write call that
// every write to a file is made of.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "common/change_record.h"
#include "common/file_write.h"
#include "platform/fault_injection.h"
#include "platform/file.h"
#include "posix/refusal.h"
#include "posix/windows_path.h"

namespace {
constexpr std::intptr_t kClosed = -1;

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }
}  // namespace

std::int64_t platform::SystemWrite(std::intptr_t file, const char* bytes, std::size_t count) {
  ssize_t put;
  do {
    put = ::write(Descriptor(file), bytes, count);
  } while (put < 0 && errno == EINTR);
  return put < 0 ? -1 : static_cast<std::int64_t>(put);
}

CFile::CFile() : m_handle(kClosed) {}

CFile::~CFile() { Close(); }

namespace {

// Opens path, a whole path or one below folder (AT_FDCWD for the working folder), retrying when a
// signal interrupts.
int OpenAt(int folder, const char* path, int flags) {
  int fd;
  do {
    fd = ::openat(folder, path, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The folder two elements above the last file opened for reading, held open: a run reads
// thousands of files two folders below one folder (an aircraft's files, below the aircraft
// folder), and each open of one then walks its last two names from this handle instead of the
// whole path from the root. The handle names the folder that the path named when it was taken:
// an open through it that fails is made again by the path, and one that then succeeds shows that
// the path names another folder now (one deleted and made again, say), whose handle the next open
// takes. Only reads go through it: a file is never made or written through a handle of a folder
// that another program may have moved since.
class ReadAnchor {
 public:
  ReadAnchor() = default;
  ReadAnchor(const ReadAnchor&) = delete;
  ReadAnchor& operator=(const ReadAnchor&) = delete;
  ~ReadAnchor() { LetGo(); }

  // The handle of path's anchor folder, and in rest the part of path below it; -1 when path has
  // no two elements below a folder or the folder cannot be opened.
  int For(const std::string& path, const char*& rest) {
    const std::size_t last = path.rfind('/');
    if (last == std::string::npos || last == 0) return -1;
    const std::size_t above = path.rfind('/', last - 1);
    if (above == std::string::npos || above == 0) return -1;
    const std::string_view folder(path.data(), above);
    if (m_fd < 0 || folder != m_folder) {
      LetGo();
      m_folder.assign(folder);
      m_fd = OpenAt(AT_FDCWD, m_folder.c_str(), kFlags);
      if (m_fd < 0) return -1;
    }
    rest = path.c_str() + above + 1;
    return m_fd;
  }

  void LetGo() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  // A handle for finding names below the folder, where the system has one (it asks no read
  // permission of the folder itself); a handle for reading the folder elsewhere.
#if defined(O_PATH)
  static constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
  static constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

  std::string m_folder;
  int m_fd = -1;
};

// Opens a POSIX path, retrying when a signal interrupts.
int OpenDescriptor(const std::string& path, int flags) {
  static ReadAnchor anchor;
  if ((flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) == 0) {
    const char* rest = nullptr;
    if (const int folder = anchor.For(path, rest); folder >= 0) {
      if (const int fd = OpenAt(folder, rest, flags); fd >= 0) return fd;
      const int fd = OpenAt(AT_FDCWD, path.c_str(), flags);
      if (fd >= 0) anchor.LetGo();
      return fd;
    }
  }
  return OpenAt(AT_FDCWD, path.c_str(), flags);
}

// What a failed open for writing or creating tells: the refusal of a file that is marked
// read-only (no write permission bit) is that mark's, not a lack of rights.
platform::ChangeFailure OpenFailure(int error, const std::optional<std::string>& path) {
  struct stat info;
  if (path && ::stat(path->c_str(), &info) == 0 && platform::posix::IsMarkedReadOnly(info)) {
    return platform::ChangeFailure::kOther;
  }
  return platform::posix::FailureOfErrno(error);
}

}  // namespace

bool CFile::Open(const std::string& path, unsigned flags) {
  Close();
  int access = O_RDONLY;
  if ((flags & 0x3u) == modeWrite) access = O_WRONLY;
  if ((flags & 0x3u) == modeReadWrite) access = O_RDWR;
  // Sharing modes have no counterpart here: POSIX has no mandatory locks. Only a regular file
  // opens: a named pipe would stall the open (it is opened without waiting, to be refused) and a
  // device such as /dev/zero would never end. Reads and writes of a regular file never wait
  // anyway, so the descriptor keeps O_NONBLOCK.
  int openFlags = access | O_CLOEXEC | O_NONBLOCK;
  const bool create = (flags & modeCreate) != 0;
  if (create && (flags & modeNoTruncate) == 0) openFlags |= O_TRUNC;
  const auto open = [&]() -> platform::ChangeFailure {
    // The usual case: the file is there under exactly the names as written, which then win over
    // any other letter case. Otherwise the path is resolved by the Windows rules.
    int fd = -1;
    std::optional<std::string> opened = platform::posix::ExactPathOf(path);
    if (opened) fd = OpenDescriptor(*opened, openFlags);
    if (fd < 0) {
      opened =
          create ? platform::posix::ResolveForCreate(path) : platform::posix::ResolveExisting(path);
      if (!opened) return platform::ChangeFailure::kOther;
      fd = OpenDescriptor(*opened, openFlags | (create ? O_CREAT : 0));
    }
    if (fd < 0) return OpenFailure(errno, opened);
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      return platform::ChangeFailure::kOther;
    }
    m_handle = fd;
    m_identity = platform::FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                                        static_cast<std::uint64_t>(info.st_ino)};
    m_openedLength = static_cast<std::int64_t>(info.st_size);
    return platform::ChangeFailure::kNone;
  };
  if (!platform::OpenIsChange(path, flags)) return open() == platform::ChangeFailure::kNone;
  return platform::MakeChange(open);
}

bool CFile::IsOpen() const { return m_handle != kClosed; }

std::int64_t CFile::Read(void* buffer, std::size_t count) {
  if (!IsOpen() || platform::fault::ShouldFail(platform::fault::Step::kRead)) return -1;
  ssize_t got;
  do {
    got = ::read(Descriptor(m_handle), buffer, count);
  } while (got < 0 && errno == EINTR);
  return got < 0 ? -1 : static_cast<std::int64_t>(got);
}

std::int64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
  if (!IsOpen()) return -1;
  const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  const off_t position = ::lseek(Descriptor(m_handle), static_cast<off_t>(offset), whence);
  return position < 0 ? -1 : static_cast<std::int64_t>(position);
}

std::int64_t CFile::GetLength() const {
  struct stat info;
  if (!IsOpen() || ::fstat(Descriptor(m_handle), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

void CFile::Close() {
  if (!IsOpen()) return;
  ::close(Descriptor(m_handle));
  m_handle = kClosed;
  m_identity.reset();
  m_openedLength = -1;
}
