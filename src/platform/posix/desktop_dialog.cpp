#include "posix/desktop_dialog.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/message_box.h"
#include "posix/terminal_dialog.h"

namespace platform::posix {
namespace {

// The folders searched when PATH is unset, as the C library's own program search does.
constexpr std::string_view kDefaultPath = "/usr/bin:/bin";

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

std::string FindOnPath(std::string_view name, std::string_view path,
                       const std::function<bool(const std::string&)>& isProgram) {
  while (true) {
    const std::size_t end = path.find(':');
    const std::string_view folder = path.substr(0, end);
    if (!folder.empty() && folder.front() == '/') {
      std::string file(folder);
      if (file.back() != '/') file += '/';
      file += name;
      if (isProgram(file)) return file;
    }
    if (end == std::string_view::npos) return std::string();
    path.remove_prefix(end + 1);
  }
}

// The exit status of xmessage's Yes button. Not 0, which xmessage also gives after a time-out, nor
// 1, its status when it cannot open the display or its window is closed.
constexpr int kXmessageYes = 101;

// The player's terminal program: a name looked for on PATH, or an absolute file. A relative file
// would name a file of the folder the run was started in.
std::string FindTerminal(std::string_view terminal, std::string_view path,
                         const std::function<bool(const std::string&)>& isProgram) {
  if (terminal.empty()) return std::string();
  if (terminal.find('/') == std::string_view::npos) return FindOnPath(terminal, path, isProgram);
  std::string file(terminal);
  return terminal.front() == '/' && isProgram(file) ? file : std::string();
}

// The icon names of the freedesktop icon theme, which zenity takes; empty for a type without icon.
std::string_view ZenityIcon(unsigned type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return "dialog-error";
    case MB_ICONQUESTION:
      return "dialog-question";
    case MB_ICONEXCLAMATION:
      return "dialog-warning";
    case MB_ICONINFORMATION:
      return "dialog-information";
    default:
      return {};
  }
}

// kdialog has no icon option: each of its boxes comes with its own icon.
std::string KdialogBox(bool question, unsigned type) {
  const unsigned icon = type & MB_ICONMASK;
  const bool warning = icon == MB_ICONEXCLAMATION || icon == MB_ICONHAND;
  if (question) return warning ? "--warningyesno" : "--yesno";
  if (icon == MB_ICONHAND) return "--error";
  return icon == MB_ICONEXCLAMATION ? "--sorry" : "--msgbox";
}

}  // namespace

InputKind ClassifyInput(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return InputKind::kNothing;
  if (isatty(fd) != 0) return InputKind::kTerminal;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return InputKind::kData;
  // The size, not what is left after the position: a file that a question has read to its end
  // still answers the next box from the terminal side, as both boxes of a run must look alike.
  if (S_ISREG(info.st_mode) || S_ISBLK(info.st_mode)) {
    return info.st_size > 0 ? InputKind::kData : InputKind::kNothing;
  }
  return InputKind::kNothing;
}

Session CurrentSession() {
  return {std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("PATH"),
          std::getenv("TERMINAL"), std::getenv(kTerminalWindowVariable) != nullptr};
}

bool IsProgramFile(const std::string& file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(file.c_str(), X_OK) == 0;
}

DialogChoice ChooseDialog(InputKind input, const Session& session,
                          const std::function<bool(const std::string&)>& isProgram) {
  if (input != InputKind::kNothing) return {};
  if (!IsSet(session.display) && !IsSet(session.waylandDisplay)) return {};
  const std::string_view path = session.path != nullptr ? session.path : kDefaultPath;
  for (const auto& [program, name] :
       {std::pair{DialogProgram::kZenity, "zenity"}, std::pair{DialogProgram::kKdialog, "kdialog"},
        std::pair{DialogProgram::kXmessage, "xmessage"}}) {
    // xmessage is a program of the X Window System only.
    if (program == DialogProgram::kXmessage && !IsSet(session.display)) continue;
    std::string file = FindOnPath(name, path, isProgram);
    if (!file.empty()) return {program, std::move(file)};
  }
  if (session.inTerminalWindow) return {};
  if (std::string file =
          FindTerminal(session.terminal != nullptr ? session.terminal : "", path, isProgram);
      !file.empty()) {
    return {DialogProgram::kUserTerminal, std::move(file)};
  }
  if (std::string file = FindOnPath("x-terminal-emulator", path, isProgram); !file.empty()) {
    return {DialogProgram::kSystemTerminal, std::move(file)};
  }
  return {};
}

bool IsTerminalWindow(DialogProgram program) {
  return program == DialogProgram::kUserTerminal || program == DialogProgram::kSystemTerminal;
}

std::vector<std::string> DesktopDialogArguments(DialogProgram program, const std::string& caption,
                                                const char* text, unsigned type) {
  const unsigned buttons = type & MB_TYPEMASK;
  if (buttons != MB_OK && buttons != MB_YESNO) return {};
  const bool question = buttons == MB_YESNO;
  std::string shown = NormalizeLineBreaks(text != nullptr ? text : "");
  switch (program) {
    case DialogProgram::kZenity: {
      // Without --no-markup zenity reads the text as markup with backslash escapes: the "\f" of
      // "\flight" would show as a form feed and "\s" as a bare "s".
      std::vector<std::string> arguments{"zenity", question ? "--question" : "--info",
                                         "--title=" + caption, "--text=" + shown, "--no-markup"};
      if (question) {
        arguments.insert(arguments.end(), {"--ok-label=Yes", "--cancel-label=No"});
      }
      const std::string_view icon = ZenityIcon(type);
      if (!icon.empty()) arguments.push_back("--icon-name=" + std::string(icon));
      return arguments;
    }
    case DialogProgram::kKdialog:
      return {"kdialog", "--title", caption, KdialogBox(question, type), std::move(shown)};
    case DialogProgram::kXmessage: {
      // Return presses the default button, drawn with a wider border. The text is the last
      // argument: xmessage shows its line breaks and backslashes as they are.
      const std::string yes = "Yes:" + std::to_string(kXmessageYes);
      return {"xmessage",      "-title",
              caption,         "-center",
              "-buttons",      question ? yes + ",No:1" : "OK:0",
              "-default",      question ? "Yes" : "OK",
              std::move(shown)};
    }
    case DialogProgram::kNone:
    case DialogProgram::kUserTerminal:
    case DialogProgram::kSystemTerminal:
      break;
  }
  return {};
}

std::vector<std::string> TerminalWindowArguments(DialogProgram program, const std::string& file,
                                                 const std::string& caption,
                                                 const std::string& executable,
                                                 const std::vector<std::string>& programArguments) {
  std::vector<std::string> arguments;
  switch (program) {
    case DialogProgram::kSystemTerminal:
      arguments = {file, "-T", caption, "-e", executable};
      break;
    case DialogProgram::kUserTerminal:
      arguments = {file, "-e", executable};
      break;
    default:
      return {};
  }
  arguments.insert(arguments.end(), programArguments.begin(), programArguments.end());
  return arguments;
}

int RunDialogProgram(const std::string& file, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& addedEnvironment) {
  std::vector<std::string> storage = arguments;
  std::vector<char*> argv;
  argv.reserve(storage.size() + 1);
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> added = addedEnvironment;
  std::vector<char*> environment;
  for (std::string& entry : added) environment.push_back(entry.data());
  for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
  environment.push_back(nullptr);

  // The run ignores SIGPIPE itself, and an ignored signal stays ignored across exec: the dialog
  // program gets the default handling back.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return kNotStarted;
  sigset_t reset;
  sigemptyset(&reset);
  sigaddset(&reset, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &reset);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  const int started =
      posix_spawn(&child, file.c_str(), nullptr, &attributes, argv.data(), environment.data());
  posix_spawnattr_destroy(&attributes);
  if (started != 0) return kNotStarted;

  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return kNoExit;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : kNoExit;
}

int DesktopDialogResult(DialogProgram program, unsigned type, int status) {
  if (status == kNotStarted) return 0;
  if ((type & MB_TYPEMASK) == MB_YESNO) {
    const int yes = program == DialogProgram::kXmessage ? kXmessageYes : 0;
    return status == yes ? IDYES : IDNO;
  }
  return IDOK;
}

}  // namespace platform::posix
