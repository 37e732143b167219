/*
 * Turns code page text into UTF-16 and paths into the system's long form. The conversions go
 * through ToUtf16, whose flags decide whether an undefined byte is an error or is replaced, and
 * both path functions that give the long form end in LongForm. Failures come back as an empty
 * string, or as false from WideText, so callers test for that before using a path.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <climits>

#include "win32/wide_path.h"

namespace platform {
namespace {

bool ToUtf16(std::string_view text, DWORD flags, std::wstring& wide) {
  wide.clear();
  // MultiByteToWideChar fails for a length of 0, so empty text is settled here as a success.
  if (text.empty()) return true;
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int size = static_cast<int>(text.size());
  // The first call only measures. The size is passed without a terminator, so the length counts
  // none either.
  const int length = MultiByteToWideChar(CP_ACP, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<std::size_t>(length));
  if (MultiByteToWideChar(CP_ACP, flags, text.data(), size, wide.data(), length) != length) {
    wide.clear();
    return false;
  }
  return true;
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.rfind(prefix, 0) == 0;
}

std::wstring LongForm(const std::wstring& wide) {
  if (wide.empty()) return std::wstring();
  if (StartsWith(wide, L"\\\\?\\")) return wide;
  // The size asked for includes the terminating null, the length of a finished call does not:
  // "C:\x" needs 5 and then returns 4. A length that reaches needed means that the full path grew
  // between the calls.
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return std::wstring();
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return std::wstring();
  full.resize(length);
  if (StartsWith(full, L"\\\\")) {
    // A device name such as "\\.\COM1" also starts with two backslashes and would otherwise be
    // taken for a server.
    if (StartsWith(full, L"\\\\.\\") || StartsWith(full, L"\\\\?\\")) return std::wstring();
    // The two leading backslashes are dropped: "\\server\share" becomes "\\?\UNC\server\share".
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  return L"\\\\?\\" + full;
}

}  // namespace

bool WideText(std::string_view text, std::wstring& wide) {
  return ToUtf16(text, MB_ERR_INVALID_CHARS, wide);
}

std::wstring WidePath(const std::string& path) {
  std::wstring wide;
  // The result can be ignored, because ToUtf16 leaves wide empty when it fails.
  ToUtf16(path, 0, wide);
  return wide;
}

std::wstring LongWidePath(const std::string& path) { return LongForm(WidePath(path)); }

std::wstring FinalWidePath(const std::wstring& path) {
  if (path.empty()) return std::wstring();
  // Naming the file needs no read or write access, so none is asked for. Without
  // FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened.
  HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::wstring();
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = 0;
  // The system gives the size it needs when the buffer is too small; a name that keeps growing
  // between calls is given up after a few rounds.
  for (int round = 0; round < 4; ++round) {
    length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length < final.size()) break;
    final.assign(length + 1, L'\0');
  }
  CloseHandle(handle);
  if (length == 0 || length >= final.size()) return std::wstring();
  final.resize(length);
  // The system names it in long form already; a system that does not still gives a path here.
  return LongForm(final);
}

}  // namespace platform
