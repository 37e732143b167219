#pragma once

#include <functional>

#include "platform/file_ops.h"

namespace platform {

// Runs the writer of a save's content with sink. A writer that throws (it makes its pieces as it
// goes, and may run out of memory) has failed as one that returns false does: the save is then
// undone like any other that fails, its temporary file removed.
inline bool WriteContent(const std::function<bool(const ContentSink&)>& write,
                         const ContentSink& sink) noexcept {
  try {
    return write(sink);
  } catch (...) {
    return false;
  }
}

}  // namespace platform
