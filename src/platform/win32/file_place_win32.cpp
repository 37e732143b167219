#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/file_place.h"
#include "win32/wide_identity.h"
#include "win32/wide_path.h"

namespace platform {

std::optional<FilePlace> PlaceOf(const std::string& path, Links links) {
  // The separator at the end is looked for in UTF-16: a last byte 0x5C may be the second byte of
  // a double-byte character of the name.
  std::wstring full = LongWidePath(path);
  if (full.empty() || full.back() == L'\\' || full.back() == L'/') return std::nullopt;
  // An existing file as the system names it: through links, and by its long name whatever name
  // the path gave it.
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (links == Links::kFollow || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)) {
    std::wstring final = FinalWidePath(full);
    if (!final.empty()) full = std::move(final);
  }
  const std::size_t separator = full.rfind(L'\\');
  if (separator == std::wstring::npos || separator + 1 == full.size()) return std::nullopt;
  const std::wstring folder = full.substr(0, separator + 1);
  const std::optional<WideIdentity> holder = IdentifyWidePath(folder);
  if (!holder || !holder->folder) return std::nullopt;
  std::wstring name = full.substr(separator + 1);
  CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  return FilePlace{holder->identity, std::u16string(name.begin(), name.end())};
}

}  // namespace platform
