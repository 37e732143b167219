// What a save is on every platform, above the system's own steps (file_ops_posix.cpp,
// file_ops_win32.cpp).
#include "platform/file_ops.h"

namespace platform {

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
  return ReplaceFileContents(path, [bytes](const ContentSink& put) { return put(bytes); });
}

}  // namespace platform
