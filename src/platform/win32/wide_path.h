#pragma once

#include <string>
#include <string_view>

// Texts and paths of the ANSI code page as the system's ...W calls take them: in UTF-16, and a
// path also in the long form that the 260-character limit does not bind. The Windows code makes
// UTF-16 nowhere else.
namespace platform {

// The text of the ANSI code page in UTF-16, for comparing names as the system does. False when
// the text holds a byte sequence that the code page does not define or is too long to convert;
// wide is then empty.
bool WideText(std::string_view text, std::wstring& wide);

// A path of the ANSI code page in UTF-16, as the system's ...A calls take it: a byte that the
// code page does not define becomes its default character. Empty for an empty path or one too
// long to convert.
std::wstring WidePath(const std::string& path);

// The path in the system's long form, "\\?\C:\..." or "\\?\UNC\server\share\...", which the
// 260-character limit does not bind. The system takes the long form as written, so the path is
// first made absolute and normalised as it is for every other path ("/" read as "\", "." and ".."
// resolved, blanks and dots at the end of a name dropped). A path already in long form stays as
// it is. Empty for an empty path or one that names a device.
std::wstring LongWidePath(const std::string& path);

// The file or folder at path as the system itself names it, through links and substituted
// drives, in long form. Empty when it cannot be opened or named.
std::wstring FinalWidePath(const std::wstring& path);

}  // namespace platform
