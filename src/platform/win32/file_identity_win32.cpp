#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/file_identity.h"
#include "win32/wide_identity.h"
#include "win32/wide_path.h"

namespace platform {

std::optional<WideIdentity> IdentifyWidePath(const std::wstring& path) {
  // Attributes only, shared every way, so that asking never stands in another program's way; a
  // folder opens only with backup semantics.
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return std::nullopt;
  return WideIdentity{
      {info.dwVolumeSerialNumber,
       (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow},
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const std::optional<WideIdentity> found = IdentifyWidePath(WidePath(path));
  if (!found) return std::nullopt;
  return found->identity;
}

}  // namespace platform
