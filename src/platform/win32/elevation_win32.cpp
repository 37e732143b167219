// The system's full rights on Windows: the token's elevation, and a copy of the program started
// with them through the system's prompt.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// After windows.h.
#include <objbase.h>
#include <shellapi.h>

#include <string>

#include "platform/elevation.h"
#include "platform/fault_injection.h"
#include "win32/answered_mark.h"
#include "win32/module_wide_path.h"

namespace platform {

bool IsElevated() {
  if (fault::ReportsNotElevated()) return false;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return true;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const BOOL known =
      GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
  CloseHandle(token);
  // A system that cannot tell gives no prompt to ask for more either.
  return known == FALSE || elevation.TokenIsElevated != 0;
}

bool RunElevatedCopy() {
  const std::wstring self = SystemModuleWidePath();
  if (self.empty()) return false;
  std::wstring mark;
  for (const char* c = kAnsweredMark; *c != '\0'; ++c) mark.push_back(static_cast<wchar_t>(*c));
  // The system asks that COM be ready on the thread before it runs a verb of the shell.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW copy{};
  copy.cbSize = sizeof copy;
  // The process, to wait for; no box of the system's own when the copy cannot start (the player
  // declined the prompt, among other reasons): the run then shows its own closing message.
  copy.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  copy.lpVerb = L"runas";
  copy.lpFile = self.c_str();
  copy.lpParameters = mark.c_str();
  copy.nShow = SW_SHOWNORMAL;
  const bool started = ShellExecuteExW(&copy) != FALSE;
  if (SUCCEEDED(com)) CoUninitialize();
  if (!started) return false;
  // The copy shows the closing message: this run ends with it, and without a box of its own.
  if (copy.hProcess != nullptr) {
    WaitForSingleObject(copy.hProcess, INFINITE);
    CloseHandle(copy.hProcess);
  }
  return true;
}

}  // namespace platform
