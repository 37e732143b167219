#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/message_box.h"
#include "platform/win_app.h"
#include "posix/desktop_dialog.h"
#include "posix/executable_file.h"
#include "posix/terminal_dialog.h"

namespace platform {

int ShowMessageBox(const std::string& caption, const char* text, unsigned type) {
  // Chosen once, at the first box: both boxes of a run are shown the same way, whatever the
  // question read from standard input.
  static const posix::DialogChoice choice = posix::ChooseDialog(
      posix::ClassifyInput(STDIN_FILENO), posix::CurrentSession(), posix::IsProgramFile);
  if (posix::IsTerminalWindow(choice.program) && (type & MB_TYPEMASK) == MB_YESNO) {
    // The whole run moves into a terminal window: the program starts there again, asks on that
    // terminal and shows its closing message there. This run answers No for itself, so that it
    // does nothing and shows nothing more; it ends when the window's run has ended, or at once
    // with a terminal program that returns before its window closes. The window's run gets this
    // run's words, so that it works on the same installation.
    const std::string executable = posix::ExecutableFile();
    const CWinApp* app = AfxGetApp();
    const std::vector<std::string> arguments = posix::TerminalWindowArguments(
        choice.program, choice.file, caption, executable,
        app != nullptr ? app->GetArguments() : std::vector<std::string>());
    if (!executable.empty() && !arguments.empty()) {
      posix::RunDialogProgram(choice.file, arguments,
                              {std::string(posix::kTerminalWindowVariable) + "=1"});
      return IDNO;
    }
  }
  const std::vector<std::string> arguments =
      posix::DesktopDialogArguments(choice.program, caption, text, type);
  if (!arguments.empty()) {
    return posix::DesktopDialogResult(choice.program, type,
                                      posix::RunDialogProgram(choice.file, arguments));
  }
  return posix::ShowTerminalDialog(caption, text, type, stdin, stdout);
}

}  // namespace platform
