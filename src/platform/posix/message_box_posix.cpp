#include <unistd.h>

#include <cstdio>

#include "platform/message_box.h"
#include "posix/desktop_dialog.h"
#include "posix/terminal_dialog.h"

namespace platform {

int ShowMessageBox(const std::string& caption, const char* text, unsigned type) {
  // Chosen once, at the first box: both boxes of a run are shown the same way, whatever the
  // question read from standard input.
  static const posix::DialogChoice choice = posix::ChooseDialog(
      posix::ClassifyInput(STDIN_FILENO), posix::CurrentSession(), posix::IsProgramFile);
  const std::vector<std::string> arguments =
      posix::DesktopDialogArguments(choice.program, caption, text, type);
  if (!arguments.empty()) {
    return posix::DesktopDialogResult(type, posix::RunDialogProgram(choice.file, arguments));
  }
  return posix::ShowTerminalDialog(caption, text, type, stdin, stdout);
}

}  // namespace platform
