#include <cstdio>

#include "platform/message_box.h"
#include "posix/terminal_dialog.h"

namespace platform {

int ShowMessageBox(const std::string& caption, const char* text, unsigned type) {
  return posix::ShowTerminalDialog(caption, text, type, stdin, stdout);
}

}  // namespace platform
