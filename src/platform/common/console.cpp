/*
 * Writes text to the standard streams and reports whether all of it was written and flushed.
 */
#include "platform/console.h"

#include <cstdio>

namespace platform {
namespace {

bool WriteTo(std::FILE* stream, std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // The flush comes first in the condition so that it runs even after a short write.
  return std::fflush(stream) == 0 && written;
}

}  // namespace

bool WriteStandardOutput(std::string_view text) { return WriteTo(stdout, text); }

bool WriteStandardError(std::string_view text) { return WriteTo(stderr, text); }

}  // namespace platform
