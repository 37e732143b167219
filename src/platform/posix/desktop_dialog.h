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

// The desktop dialog programs that can show a box, in the order they are preferred.
enum class DialogProgram { kNone, kZenity, kKdialog };

// The graphical session as the environment describes it. Null means unset.
struct Session {
  const char* display = nullptr;         // DISPLAY
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
  const char* path = nullptr;            // PATH; unset means the system's own folders
};

// The session of this process.
Session CurrentSession();

struct DialogChoice {
  DialogProgram program = DialogProgram::kNone;  // kNone: the boxes go to the terminal
  std::string file;                              // the program's file, when there is one
};

// True for a regular file that this process may execute.
bool IsProgramFile(const std::string& file);

// Which dialog shows the boxes. A desktop dialog only when standard input offers nothing to read
// and a graphical session is there (DISPLAY or WAYLAND_DISPLAY set and not empty), with zenity
// before kdialog, each looked for in the absolute folders of PATH in order (empty and relative
// entries would name folders of the game's installation and are skipped). Otherwise, or with
// neither program found, the terminal: piped and redirected answers stay exact, and input that has
// ended answers No. isProgram tells whether a file is an executable program.
DialogChoice ChooseDialog(InputKind input, const Session& session,
                          const std::function<bool(const std::string&)>& isProgram);

// The argument vector, program name first, that shows the box of the given type with the program:
// the caption as title, the text with each line break (LF CR, CR LF, LF or CR) as one and no
// markup, Yes and No with Yes as default for a Yes/No box, OK for an OK box, and the type's icon.
// Empty when the program is kNone or the type's buttons are neither OK nor Yes/No.
std::vector<std::string> DesktopDialogArguments(DialogProgram program, const std::string& caption,
                                                const char* text, unsigned type);

// Exit statuses of RunDialogProgram that are not a program's own.
inline constexpr int kNotStarted = -1;  // the program could not be started
inline constexpr int kNoExit = -2;      // it ended without an exit status (a signal)

// Starts the program file with the argument vector and the process's environment, without a
// shell, and waits for it to end. SIGPIPE, which the run ignores, is reset for the program.
// Returns its exit status, kNotStarted or kNoExit.
int RunDialogProgram(const std::string& file, const std::vector<std::string>& arguments);

// The box's result from the dialog program's exit status: IDYES only for a Yes/No box whose
// program ended with 0; IDNO for every other end of it (No, closed, failed); IDOK for an OK box
// once its program ran; 0 for a box whose program could not be started.
int DesktopDialogResult(unsigned type, int status);

}  // namespace platform::posix
