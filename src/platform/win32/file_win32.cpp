// Files opened by path on Windows, and the system write call that every write to a file is made
// of.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <limits>

#include "common/change_record.h"
#include "common/file_write.h"
#include "platform/fault_injection.h"
#include "platform/file.h"
#include "win32/refusal.h"

namespace {

// A closed file object holds the value of INVALID_HANDLE_VALUE.
constexpr std::intptr_t kClosed = -1;

HANDLE AsHandle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

// Flags with neither write bit ask for reading alone, so the system then refuses writes through
// the handle.
DWORD DesiredAccess(unsigned flags) {
  if ((flags & CFile::modeReadWrite) != 0) return GENERIC_READ | GENERIC_WRITE;
  if ((flags & CFile::modeWrite) != 0) return GENERIC_WRITE;
  return GENERIC_READ;
}

// The flags name what others are denied, while CreateFileA takes what they are allowed, so each
// case is turned round: shareDenyWrite leaves FILE_SHARE_READ. No case gives FILE_SHARE_DELETE, so
// others cannot delete or rename the file while it is open.
DWORD ShareMode(unsigned flags) {
  switch (flags & 0x70u) {
    case CFile::shareExclusive:
      return 0;
    case CFile::shareDenyWrite:
      return FILE_SHARE_READ;
    case CFile::shareDenyRead:
      return FILE_SHARE_WRITE;
    default:  // shareDenyNone, shareCompat
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

// modeNoTruncate matters only together with modeCreate: without modeCreate a missing file is a
// failure and an existing one keeps its content.
DWORD CreationDisposition(unsigned flags) {
  if ((flags & CFile::modeCreate) == 0) return OPEN_EXISTING;
  return (flags & CFile::modeNoTruncate) != 0 ? OPEN_ALWAYS : CREATE_ALWAYS;
}

}  // namespace

std::int64_t platform::SystemWrite(std::intptr_t file, const char* bytes, std::size_t count) {
  // A longer request is cut to kLargestWrite, so the result can be below count and the caller has
  // to send the rest.
  const DWORD asked =
      static_cast<DWORD>(count < fault::kLargestWrite ? count : fault::kLargestWrite);
  DWORD written = 0;
  if (!WriteFile(AsHandle(file), bytes, asked, &written, nullptr)) return -1;
  return static_cast<std::int64_t>(written);
}

CFile::CFile() : m_handle(kClosed) {}

CFile::~CFile() { Close(); }

bool CFile::Open(const std::string& path, unsigned flags) {
  Close();
  const auto open = [&]() -> platform::ChangeFailure {
    HANDLE handle = CreateFileA(path.c_str(), DesiredAccess(flags), ShareMode(flags), nullptr,
                                CreationDisposition(flags), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      return platform::FailureOfError(error, GetFileAttributesA(path.c_str()));
    }
    // Only plain disk files are files here: a folder, a device or a pipe under the given name is
    // not.
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      CloseHandle(handle);
      return platform::ChangeFailure::kOther;
    }
    m_handle = reinterpret_cast<std::intptr_t>(handle);
    m_identity = platform::FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    m_openedLength = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    return platform::ChangeFailure::kNone;
  };
  if (!platform::OpenIsChange(path, flags)) return open() == platform::ChangeFailure::kNone;
  return platform::MakeChange(open);
}

bool CFile::IsOpen() const { return m_handle != kClosed; }

std::int64_t CFile::Read(void* buffer, std::size_t count) {
  if (!IsOpen()) return -1;
  if (platform::fault::ShouldFail(platform::fault::Step::kRead)) return -1;
  // One call reads at most what a DWORD counts; a shorter read is a valid result.
  const DWORD chunk = count > std::numeric_limits<DWORD>::max() / 2
                          ? std::numeric_limits<DWORD>::max() / 2
                          : static_cast<DWORD>(count);
  DWORD read = 0;
  if (!ReadFile(AsHandle(m_handle), buffer, chunk, &read, nullptr)) return -1;
  return static_cast<std::int64_t>(read);
}

std::int64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
  if (!IsOpen()) return -1;
  // A value other than current or end counts from the start of the file.
  DWORD method = FILE_BEGIN;
  if (from == current) method = FILE_CURRENT;
  if (from == end) method = FILE_END;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  if (!SetFilePointerEx(AsHandle(m_handle), distance, &position, method)) return -1;
  return position.QuadPart;
}

// Asks the system at each call, so the length follows writes, while m_openedLength keeps the size
// that Open found.
std::int64_t CFile::GetLength() const {
  if (!IsOpen()) return -1;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(AsHandle(m_handle), &size)) return -1;
  return size.QuadPart;
}

// Closing a closed object does nothing, so Open and the destructor call this without a check.
void CFile::Close() {
  if (!IsOpen()) return;
  CloseHandle(AsHandle(m_handle));
  m_handle = kClosed;
  m_identity.reset();
  m_openedLength = -1;
}
