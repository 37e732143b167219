#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::posix {

// What standard input offers to a question.
enum class InputKind {
  kTerminal,  // a terminal: the player types the answer
  kData,      // a pipe, socket or non-empty file: a script answers, line by line
  kNothing,   // closed, /dev/null or another device, an empty file: nobody can answer there
};

// The kind of the open file behind fd. Reads nothing and moves no file position.
InputKind ClassifyInput(int fd);

// The programs that can show a box, in the order they are preferred: the desktop dialogs, then a
// terminal window, the player's own ($TERMINAL) before the system's (x-terminal-emulator).
enum class DialogProgram { kNone, kZenity, kKdialog, kXmessage, kUserTerminal, kSystemTerminal };

// Set in the environment of a run that a terminal window was opened for: that run never opens
// another one, whatever the terminal program gave it as input.
inline constexpr char kTerminalWindowVariable[] = "SOUNDSETUP_TERMINAL_WINDOW";

// The graphical session as the environment describes it. Null means unset.
struct Session {
  const char* display = nullptr;         // DISPLAY
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
  const char* path = nullptr;            // PATH; unset means the system's own folders
  const char* terminal = nullptr;        // TERMINAL: the player's terminal program
  bool inTerminalWindow = false;         // kTerminalWindowVariable is set
};

// The session of this process.
Session CurrentSession();

struct DialogChoice {
  DialogProgram program = DialogProgram::kNone;  // kNone: the boxes go to the terminal
  std::string file;                              // the program's file, when there is one
};

// True for a regular file that this process may execute.
bool IsProgramFile(const std::string& file);

// Which dialog shows the boxes. A program only when standard input offers nothing to read and a
// graphical session is there (DISPLAY or WAYLAND_DISPLAY set and not empty): zenity, else kdialog,
// else xmessage (an X display only), else a terminal window: $TERMINAL (a name, or an absolute
// file), else x-terminal-emulator, neither in a run started in a terminal window. Names are looked
// for in the absolute folders of PATH in order (empty and relative entries would name folders of
// the game's installation and are skipped). Otherwise, or with none of them found, the terminal:
// piped and redirected answers stay exact, and input that has ended answers No. isProgram tells
// whether a file is an executable program.
DialogChoice ChooseDialog(InputKind input, const Session& session,
                          const std::function<bool(const std::string&)>& isProgram);

// True for the two kinds of terminal window.
bool IsTerminalWindow(DialogProgram program);

// The argument vector, program name first, that shows the box of the given type with the program:
// the caption as title, the text with each line break (LF CR, CR LF, LF or CR) as one and no
// markup, Yes and No with Yes as default for a Yes/No box, OK for an OK box, and the type's icon.
// Empty when the program is no desktop dialog or the type's buttons are neither OK nor Yes/No.
std::vector<std::string> DesktopDialogArguments(DialogProgram program, const std::string& caption,
                                                const char* text, unsigned type);

// The argument vector that opens a terminal window of the terminal program file (named by the
// file, as a shell names a program started by its path; xterm looks for a name on PATH) running
// the program file executable with programArguments, the words the program was started with:
// the system's terminal as every x-terminal-emulator takes it (-T caption -e executable
// arguments...), the player's with -e alone, the one option that every terminal program shares.
// Empty for any other program.
std::vector<std::string> TerminalWindowArguments(DialogProgram program, const std::string& file,
                                                 const std::string& caption,
                                                 const std::string& executable,
                                                 const std::vector<std::string>& programArguments);

// Exit statuses of RunDialogProgram that are not a program's own.
inline constexpr int kNotStarted = -1;  // the program could not be started
inline constexpr int kNoExit = -2;      // it ended without an exit status (a signal)

// Starts the program file with the argument vector and the process's environment, plus the
// given NAME=value entries, without a shell, and waits for it to end. SIGPIPE, which the run
// ignores, is reset for the program. Returns its exit status, kNotStarted or kNoExit.
int RunDialogProgram(const std::string& file, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& addedEnvironment = {});

// The box's result from the dialog program's exit status: IDYES only for a Yes/No box whose
// program ended with its Yes status (0; for xmessage the 101 of its Yes button, which no other end
// of xmessage gives); IDNO for every other end of it (No, closed, failed); IDOK for an OK box once
// its program ran; 0 for a box whose program could not be started.
int DesktopDialogResult(DialogProgram program, unsigned type, int status);

}  // namespace platform::posix
