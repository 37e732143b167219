// The installation lock on Windows: a named mutex for the folder that the root names, so that
// every spelling of the root waits for the same lock.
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
  // Every spelling of the root, through links and substituted drives, names the same folder; the
  // root as given stands for a folder that the system cannot name.
  const std::wstring identity = FinalWidePath(wide);
  HANDLE mutex =
      CreateMutexW(nullptr, FALSE, MutexName(identity.empty() ? wide : identity).c_str());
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
