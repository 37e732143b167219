#pragma once

#include <string>
#include <string_view>

namespace platform {

// Deletes the file at path (never a folder). False when it could not be deleted.
bool RemoveFile(const std::string& path);

// Replaces the content of the file at path with bytes, all or nothing: the bytes go to a new
// temporary file in the same folder (named "<file name>.soundsetup-<random>.tmp", so a copy left by
// a crash is recognisable), which is flushed to disk and then renamed over the target. The target
// keeps its permissions; a symbolic link is followed and its target replaced; a missing target is
// created under the name as written unless a file whose name matches without regard to case
// exists. On any failure the target is unchanged, the temporary file is removed and the result is
// false.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace platform
