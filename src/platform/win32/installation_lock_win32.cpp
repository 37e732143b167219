#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/installation_lock.h"
#include "win32/wide_path.h"

namespace platform {
namespace {

// The folder's path as the system itself names it (through links and substituted drives), or
// the root as given when it cannot tell.
std::wstring FolderIdentity(const std::wstring& root) {
  HANDLE folder =
      CreateFileW(root.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return root;
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = 0;
  for (int round = 0; round < 4; ++round) {
    length = GetFinalPathNameByHandleW(folder, path.data(), static_cast<DWORD>(path.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length < path.size()) break;
    path.assign(length + 1, L'\0');
  }
  CloseHandle(folder);
  if (length == 0 || length >= path.size()) return root;
  path.resize(length);
  return path;
}

// A mutex name holds no backslash after its namespace and at most MAX_PATH characters: the
// upper-cased path goes into it as a 64-bit hash. Two installations whose hashes meet only wait
// for each other.
std::wstring MutexName(std::wstring identity) {
  while (!identity.empty() && (identity.back() == L'\\' || identity.back() == L'/')) {
    identity.pop_back();
  }
  if (!identity.empty()) {
    CharUpperBuffW(identity.data(), static_cast<DWORD>(identity.size()));
  }
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the UTF-16 units
  for (const wchar_t unit : identity) {
    hash = (hash ^ static_cast<std::uint16_t>(unit)) * 1099511628211ull;
  }
  wchar_t name[64];
  std::swprintf(name, 64, L"Global\\soundsetup-installation-%016llx",
                static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

InstallationLock::InstallationLock(const std::string& root) : m_handle(0) {
  const std::wstring wide = WidePath(root);
  if (wide.empty()) return;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName(FolderIdentity(wide)).c_str());
  if (mutex == nullptr) return;
  // A run that ended while holding the mutex abandoned it: the wait then owns it all the same.
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return;
  }
  m_handle = reinterpret_cast<std::intptr_t>(mutex);
}

InstallationLock::~InstallationLock() {
  if (!IsHeld()) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(m_handle);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

bool InstallationLock::IsHeld() const { return m_handle != 0; }

}  // namespace platform
