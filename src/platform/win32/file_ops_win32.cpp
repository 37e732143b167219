// Deleting a file and saving one atomically on Windows. The save works on the target's long form
// throughout, so that a target within the path limit is saved whatever its temporary file adds.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <random>

#include "common/change_record.h"
#include "common/content_write.h"
#include "common/file_write.h"
#include "common/save_temporary_name.h"
#include "platform/fault_injection.h"
#include "platform/file_ops.h"
#include "win32/refusal.h"
#include "win32/wide_path.h"

namespace platform {

namespace {

using fault::ShouldFail;
using fault::Step;

// Another program (an antivirus scanner, an indexer) may hold the sound list for a moment after
// it changed: the rename is tried again for about 100 ms before the save gives up.
constexpr int kRenameRetries = 5;
constexpr DWORD kRenamePauseMs = 20;

constexpr DWORD kCarriedAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::string RandomSuffix() {
  static std::random_device device;
  static std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                                   GetCurrentProcessId());
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
  return text;
}

bool IsMomentaryRefusal(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION;
}

ChangeFailure MoveOver(const std::wstring& from, const std::wstring& to) {
  for (int attempt = 0;; ++attempt) {
    if (ShouldFail(Step::kRename)) return ChangeFailure::kOther;
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return ChangeFailure::kNone;
    }
    const DWORD error = GetLastError();
    if (!IsMomentaryRefusal(error) || attempt >= kRenameRetries) {
      return FailureOfError(error, GetFileAttributesW(to.c_str()));
    }
    Sleep(kRenamePauseMs);
  }
}

ChangeFailure RemoveOnDisk(const std::string& path) {
  if (path.empty()) return ChangeFailure::kOther;
  if (DeleteFileA(path.c_str()) != FALSE) return ChangeFailure::kNone;
  const DWORD error = GetLastError();
  return FailureOfError(error, GetFileAttributesA(path.c_str()));
}

ChangeFailure SaveOnDisk(const std::string& path,
                         const std::function<bool(const ContentSink&)>& write) {
  if (path.empty() || path.back() == '\\' || path.back() == '/') return ChangeFailure::kOther;
  // The long form all through: the temporary file's name adds 32 characters to the target's, and
  // a target that fits the 260-character limit must still be saved.
  std::wstring target = LongWidePath(path);
  if (target.empty()) return ChangeFailure::kOther;
  DWORD newAttributes = FILE_ATTRIBUTE_NORMAL;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // A folder is never replaced, and a file the player made read-only stays as it is.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
      return ChangeFailure::kOther;
    }
    // The rename would replace a link itself: the file it points to is the one to replace.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      target = FinalWidePath(target);
      if (target.empty()) return ChangeFailure::kOther;
    }
    if ((attributes & kCarriedAttributes) != 0) newAttributes = attributes & kCarriedAttributes;
  }

  // The temporary file lies beside the target, so that the rename stays on one volume.
  std::wstring tempPath;
  HANDLE temp = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 16 && temp == INVALID_HANDLE_VALUE; ++attempt) {
    const std::string suffix =
        std::string(kSaveTemporaryInfix) + RandomSuffix() + std::string(kSaveTemporaryEnd);
    tempPath = target + WidePath(suffix);
    temp = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, newAttributes,
                       nullptr);
    const DWORD error = GetLastError();
    if (temp == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS &&
        error != ERROR_ALREADY_EXISTS) {
      // Refused in a folder that this program may not write to.
      return FailureOfError(error, INVALID_FILE_ATTRIBUTES);
    }
  }
  if (temp == INVALID_HANDLE_VALUE) return ChangeFailure::kOther;

  bool written = WriteContent(write, [temp](std::string_view piece) {
    return WriteAll(reinterpret_cast<std::intptr_t>(temp), piece);
  });
  written = written && !ShouldFail(Step::kFlush) && FlushFileBuffers(temp) != FALSE;
  CloseHandle(temp);
  // Only the rename, of the steps after the creation, can be refused for rights; the others fail
  // as a disk does.
  const ChangeFailure failure = written ? MoveOver(tempPath, target) : ChangeFailure::kOther;
  if (failure != ChangeFailure::kNone) DeleteFileW(tempPath.c_str());
  return failure;
}

}  // namespace

bool RemoveFile(const std::string& path) {
  return MakeChange([&path] { return RemoveOnDisk(path); });
}

bool IsRemovableFile(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

bool ReplaceFileContents(const std::string& path,
                         const std::function<bool(const ContentSink&)>& write) {
  return MakeChange([&] { return SaveOnDisk(path, write); });
}

void RemoveStoppedSaves(const std::string& path) {
  std::wstring target = LongWidePath(path);
  if (target.empty() || target.back() == L'\\') return;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    target = FinalWidePath(target);
  }
  const std::size_t separator = target.rfind(L'\\');
  if (separator == std::wstring::npos) return;
  const std::wstring folder = target.substr(0, separator + 1);
  const std::wstring_view name = std::wstring_view(target).substr(separator + 1);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // Only a file of our own name, never a folder or a link that such a name was given.
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        IsSaveTemporaryOf(std::wstring_view(found.cFileName), name)) {
      DeleteFileW((folder + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace platform
