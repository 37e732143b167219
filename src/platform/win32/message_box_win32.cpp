#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/message_box.h"

namespace platform {

int ShowMessageBox(const std::string& caption, const char* text, unsigned type) {
  // The tool has no window of its own: the box has no owner.
  return MessageBoxA(nullptr, text, caption.c_str(), type);
}

}  // namespace platform
