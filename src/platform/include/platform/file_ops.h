#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Deletes the file at path (never a folder, never a read-only file). False when it could not be
// deleted. On POSIX a file without any write permission bit counts as read-only for every user,
// root included; ReplaceFileContents refuses such a target too.
bool RemoveFile(const std::string& path);
// True when RemoveFile would delete the file at path as far as the file itself can tell: it is
// there, it is no folder and it is not read-only. (The folder may still refuse the deletion.)
bool IsRemovableFile(const std::string& path);

// Replaces the content of the file at path with bytes, all or nothing: the bytes go to a new
// temporary file in the same folder (named "<file name>.soundsetup-<random>.tmp", so a copy left by
// a crash is recognisable), which is flushed to disk and then renamed over the target. The target
// keeps its permissions; a symbolic link is followed and its target replaced; a missing target is
// created under the name as written unless a file whose name matches without regard to case
// exists. A folder or a read-only file is never replaced. On any failure the target is unchanged,
// the temporary file is removed and the result is false.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// Takes a piece of the new content; false when it could not be written.
using ContentSink = std::function<bool(std::string_view)>;
// ReplaceFileContents with the content that write hands to its sink, piece by piece in order, so
// that it is never held whole; write returns false when the sink did or when it gives up (or
// throws), and the target is then unchanged.
bool ReplaceFileContents(const std::string& path,
                         const std::function<bool(const ContentSink&)>& write);

// Removes what saves of the file at path that were stopped before their end (the program killed)
// left beside it: files named as ReplaceFileContents names its temporary files, after the file
// that path reaches (links followed) or would create, in that file's folder, and nothing else.
void RemoveStoppedSaves(const std::string& path);

}  // namespace platform
