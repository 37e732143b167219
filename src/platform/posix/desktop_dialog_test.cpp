/*
 * Checks the steps that take a message box to a desktop program: classifying the input, choosing
 * the program, building its argument vector, starting it and turning its exit status into a box
 * result. The choice and the argument vectors are compared as plain values, with a set of file
 * names in place of the disk, so no desktop is needed. Classification uses real descriptors, and
 * starting uses a real child process: a shell script that records what it received and ends as
 * told. A run's records are read after RunDialogProgram returns, since it waits for the child.
 */
#include "posix/desktop_dialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "support/temp_dir.h"

namespace {

using platform::posix::ChooseDialog;
using platform::posix::DesktopDialogArguments;
using platform::posix::DesktopDialogResult;
using platform::posix::DialogProgram;
using platform::posix::InputKind;
using platform::posix::RunDialogProgram;
using platform::posix::Session;
using platform::posix::TerminalWindowArguments;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The question as the run asks it, line breaks LF CR.
const char kQuestion[] =
    "You are about to modify the file:\"\\flight\\soundlist.ini\".\n\r"
    " Please make a backup before !\n\r"
    " Click on \"NO\" to stop.";
// kQuestion as a desktop program must receive it: each two-byte LF CR has become a single LF,
// while the backslashes and quotes are untouched.
const char kQuestionShown[] =
    "You are about to modify the file:\"\\flight\\soundlist.ini\".\n"
    " Please make a backup before !\n"
    " Click on \"NO\" to stop.";

// Each row gives ChooseDialog an input kind, a session and the files that count as programs, and
// expects both the kind of program and the exact file found. A row that expects kNone also expects
// an empty file.
TEST(DesktopDialog, ChoosesADesktopProgramOnlyWithoutInputInAGraphicalSession) {
  // Both programs lie in one folder, so only the order of preference can decide between them.
  const std::set<std::string> both{"/usr/bin/zenity", "/usr/bin/kdialog"};
  // The same program in two folders: with PATH "/bin:/opt/kde/bin:/usr/bin" the copy in
  // /opt/kde/bin must win because its folder comes first.
  const std::set<std::string> kdeOnly{"/opt/kde/bin/kdialog", "/usr/bin/kdialog"};
  // The names that the PATH ":.:bin:" could lead to if its entries were not skipped: "." gives
  // "./zenity", "bin" gives "bin/zenity", and an empty entry gives "zenity" or, joined with a
  // slash, "/zenity". Since all of them count as programs here, a search that tried one would find
  // it and fail the row.
  const std::set<std::string> relativeOnly{"zenity", "./zenity", "bin/zenity", "/zenity"};
  const std::set<std::string> everything{"/usr/bin/zenity", "/usr/bin/kdialog", "/usr/bin/xmessage",
                                         "/usr/bin/kitty", "/usr/bin/x-terminal-emulator"};
  // Without zenity and kdialog, DISPLAY decides: when it is set xmessage is taken, even before a
  // TERMINAL that exists; when it is empty xmessage is passed over and the search goes on to the
  // terminals.
  const std::set<std::string> x11Only{"/usr/bin/xmessage", "/usr/bin/kitty",
                                      "/usr/bin/x-terminal-emulator"};
  // "bin/term" is listed as a program on purpose: the row with that TERMINAL then shows that it is
  // refused for being relative, not for being missing.
  const std::set<std::string> terminals{"/usr/bin/kitty", "/opt/term/bin/term", "bin/term",
                                        "/usr/bin/x-terminal-emulator"};
  struct Case {
    const char* what;
    InputKind input;
    // Values that a row leaves out keep Session's defaults, so a row with three values has
    // TERMINAL unset and does not run in a terminal window.
    Session session;
    // A reference, so the sets must outlive the rows. One row binds it to a temporary set, which
    // lives as long as the array only because the array and its rows are initialized with braces
    // as aggregates. Giving Case a constructor, or keeping the rows in a std::vector, would leave
    // that reference dangling.
    const std::set<std::string>& programs;
    DialogProgram program;
    const char* file;
  } cases[] = {
      {"X11",
       InputKind::kNothing,
       {":0", nullptr, "/usr/bin"},
       both,
       DialogProgram::kZenity,
       "/usr/bin/zenity"},
      {"Wayland only",
       InputKind::kNothing,
       {nullptr, "wayland-0", "/usr/bin"},
       both,
       DialogProgram::kZenity,
       "/usr/bin/zenity"},
      {"empty DISPLAY, Wayland",
       InputKind::kNothing,
       {"", "wayland-0", "/usr/bin/"},
       both,
       DialogProgram::kZenity,
       "/usr/bin/zenity"},
      {"kdialog when zenity is missing, first on PATH",
       InputKind::kNothing,
       {":0", nullptr, "/bin:/opt/kde/bin:/usr/bin"},
       kdeOnly,
       DialogProgram::kKdialog,
       "/opt/kde/bin/kdialog"},
      {"zenity before an earlier kdialog",
       InputKind::kNothing,
       {":0", nullptr, "/opt/kde/bin:/usr/bin"},
       std::set<std::string>{"/opt/kde/bin/kdialog", "/usr/bin/zenity"},
       DialogProgram::kZenity,
       "/usr/bin/zenity"},
      {"PATH unset",
       InputKind::kNothing,
       {":0", nullptr, nullptr},
       both,
       DialogProgram::kZenity,
       "/usr/bin/zenity"},
      {"xmessage without zenity and kdialog",
       InputKind::kNothing,
       {":0", nullptr, "/usr/bin", "kitty"},
       x11Only,
       DialogProgram::kXmessage,
       "/usr/bin/xmessage"},
      {"no xmessage without an X display",
       InputKind::kNothing,
       {"", "wayland-0", "/usr/bin"},
       x11Only,
       DialogProgram::kSystemTerminal,
       "/usr/bin/x-terminal-emulator"},
      {"the player's terminal by name before the system's",
       InputKind::kNothing,
       {":0", nullptr, "/bin:/usr/bin", "kitty"},
       terminals,
       DialogProgram::kUserTerminal,
       "/usr/bin/kitty"},
      {"the player's terminal as an absolute file",
       InputKind::kNothing,
       {":0", nullptr, "/usr/bin", "/opt/term/bin/term"},
       terminals,
       DialogProgram::kUserTerminal,
       "/opt/term/bin/term"},
      {"a relative, missing or empty TERMINAL: the system's",
       InputKind::kNothing,
       {":0", nullptr, "/usr/bin", "bin/term"},
       terminals,
       DialogProgram::kSystemTerminal,
       "/usr/bin/x-terminal-emulator"},
      {"a TERMINAL that is not found",
       InputKind::kNothing,
       {":0", nullptr, "/usr/bin", "xterm"},
       terminals,
       DialogProgram::kSystemTerminal,
       "/usr/bin/x-terminal-emulator"},
      {"an empty TERMINAL",
       InputKind::kNothing,
       {":0", nullptr, "/usr/bin", ""},
       terminals,
       DialogProgram::kSystemTerminal,
       "/usr/bin/x-terminal-emulator"},
      {"no second terminal window from a terminal window's run",
       InputKind::kNothing,
       {":0", nullptr, "/usr/bin", "kitty", true},
       terminals,
       DialogProgram::kNone,
       ""},
      {"a desktop dialog still in a terminal window's run",
       InputKind::kNothing,
       {":0", nullptr, "/usr/bin", "kitty", true},
       x11Only,
       DialogProgram::kXmessage,
       "/usr/bin/xmessage"},
      {"a terminal",
       InputKind::kTerminal,
       {":0", nullptr, "/usr/bin", "kitty"},
       everything,
       DialogProgram::kNone,
       ""},
      {"piped or redirected input",
       InputKind::kData,
       {":0", nullptr, "/usr/bin", "kitty"},
       everything,
       DialogProgram::kNone,
       ""},
      {"no session",
       InputKind::kNothing,
       {nullptr, nullptr, "/usr/bin", "kitty"},
       everything,
       DialogProgram::kNone,
       ""},
      {"empty session variables",
       InputKind::kNothing,
       {"", "", "/usr/bin"},
       both,
       DialogProgram::kNone,
       ""},
      {"no program on PATH",
       InputKind::kNothing,
       {":0", nullptr, "/bin:/usr/local/bin"},
       both,
       DialogProgram::kNone,
       ""},
      {"empty and relative PATH entries",
       InputKind::kNothing,
       {":0", nullptr, ":.:bin:"},
       relativeOnly,
       DialogProgram::kNone,
       ""},
  };
  for (const Case& c : cases) {
    // Every file name the search tries is kept, so that a relative candidate is noticed even in a
    // row whose final choice is right.
    std::vector<std::string> asked;
    const auto choice = ChooseDialog(c.input, c.session, [&](const std::string& file) {
      asked.push_back(file);
      return c.programs.count(file) != 0;
    });
    EXPECT_EQ(choice.program, c.program) << c.what;
    EXPECT_EQ(choice.file, c.file) << c.what;
    // Has nothing to check in rows where the input or the session rules a dialog out, because
    // ChooseDialog returns there before it asks about a file.
    for (const std::string& file : asked) EXPECT_EQ(file.front(), '/') << c.what << ": " << file;
  }
}

TEST(DesktopDialog, ClassifiesStandardInput) {
  TempDir dir;
  WriteBytes(dir / "empty", "");
  WriteBytes(dir / "answer", "y\n");
  // The lambda hides the system's open for the rest of the test, hence the "::" wherever the real
  // one is meant.
  const auto open = [&](const char* name) { return ::open((dir / name).c_str(), O_RDONLY); };

  // The write end of emptyPipe stays open until the end of the test. Such a pipe has neither data
  // nor an end, so a classification that tried to read from it would block.
  int emptyPipe[2];
  int fullPipe[2];
  ASSERT_EQ(pipe(emptyPipe), 0);
  ASSERT_EQ(pipe(fullPipe), 0);
  ASSERT_EQ(write(fullPipe[1], "n\n", 2), 2);
  close(fullPipe[1]);  // an ended pipe is still a script's input: the terminal rules read its end

  const int devNull = ::open("/dev/null", O_RDONLY);
  const int emptyFile = open("empty");
  const int answerFile = open("answer");
  // Yields a descriptor number that is not open, for which fstat fails. It has to come after the
  // other opens, and nothing may be opened before the loop below: open hands out the lowest free
  // number, so a later one would bring this number back to life.
  const int closed = ::open("/dev/null", O_RDONLY);
  close(closed);
  struct Case {
    const char* what;
    int fd;
    InputKind kind;
  } cases[] = {
      {"/dev/null", devNull, InputKind::kNothing},
      {"closed", closed, InputKind::kNothing},
      {"empty file", emptyFile, InputKind::kNothing},
      {"file with an answer", answerFile, InputKind::kData},
      {"empty pipe", emptyPipe[0], InputKind::kData},
      {"ended pipe", fullPipe[0], InputKind::kData},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::posix::ClassifyInput(c.fd), c.kind) << c.what;
  }
  // A file read to its end keeps its kind, so that the second box is shown like the first.
  char bytes[2];
  // The position is now 2 in a file of 2 bytes. Nothing is left to read, but the size is still 2,
  // and the size is what counts.
  ASSERT_EQ(read(answerFile, bytes, 2), 2);
  EXPECT_EQ(platform::posix::ClassifyInput(answerFile), InputKind::kData);

  // O_NOCTTY, here and for the other side, keeps the pseudo terminal from becoming the controlling
  // terminal of the test process.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
    const int terminal = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    EXPECT_EQ(platform::posix::ClassifyInput(terminal), InputKind::kTerminal);
    close(terminal);
  } else {
    // Fails the test without leaving it, so the descriptors below are still closed.
    ADD_FAILURE() << "no pseudo terminal to test with";
  }
  if (master >= 0) close(master);
  // The write end of fullPipe and the number in closed are left out, as both were closed above.
  for (int fd : {devNull, emptyFile, answerFile, emptyPipe[0], emptyPipe[1], fullPipe[0]}) {
    close(fd);
  }
}

// Whole vectors are compared, so a missing, extra or reordered argument fails. The order matters:
// options are followed by their values, and kdialog and xmessage take the text last.
TEST(DesktopDialog, ArgumentsOfBothBoxesForEachProgram) {
  using Arguments = std::vector<std::string>;
  EXPECT_EQ(DesktopDialogArguments(DialogProgram::kZenity, "soundsetup", kQuestion,
                                   MB_YESNO | MB_ICONEXCLAMATION),
            (Arguments{"zenity", "--question", "--title=soundsetup",
                       std::string("--text=") + kQuestionShown, "--no-markup", "--ok-label=Yes",
                       "--cancel-label=No", "--icon-name=dialog-warning"}));
  // The type is 0x40 alone. Its button bits are 0, which is MB_OK, so the box is an --info box
  // without the Yes and No labels.
  EXPECT_EQ(
      DesktopDialogArguments(DialogProgram::kZenity, "Hangar 2", "Sounds configuration is done...",
                             MB_ICONINFORMATION),
      (Arguments{"zenity", "--info", "--title=Hangar 2", "--text=Sounds configuration is done...",
                 "--no-markup", "--icon-name=dialog-information"}));
  EXPECT_EQ(DesktopDialogArguments(DialogProgram::kKdialog, "soundsetup", kQuestion,
                                   MB_YESNO | MB_ICONEXCLAMATION),
            (Arguments{"kdialog", "--title", "soundsetup", "--warningyesno", kQuestionShown}));
  // A caption that looks like an option must stay the value of --title, as an argument of its own.
  EXPECT_EQ(DesktopDialogArguments(DialogProgram::kKdialog, "-x", "Sounds configuration is done...",
                                   MB_ICONINFORMATION),
            (Arguments{"kdialog", "--title", "-x", "--msgbox", "Sounds configuration is done..."}));

  // Yes ends with 101 and No with 1, the status that xmessage also has when its window is closed;
  // DesktopDialogResult relies on the same 101.
  EXPECT_EQ(DesktopDialogArguments(DialogProgram::kXmessage, "soundsetup", kQuestion,
                                   MB_YESNO | MB_ICONEXCLAMATION),
            (Arguments{"xmessage", "-title", "soundsetup", "-center", "-buttons", "Yes:101,No:1",
                       "-default", "Yes", kQuestionShown}));
  EXPECT_EQ(DesktopDialogArguments(DialogProgram::kXmessage, "-x",
                                   "Sounds configuration is done...", MB_ICONINFORMATION),
            (Arguments{"xmessage", "-title", "-x", "-center", "-buttons", "OK:0", "-default", "OK",
                       "Sounds configuration is done..."}));

  // Button sets that these boxes do not offer are left to the terminal.
  for (unsigned type : {MB_OKCANCEL, MB_YESNOCANCEL, MB_ABORTRETRYIGNORE, MB_RETRYCANCEL}) {
    for (DialogProgram program :
         {DialogProgram::kZenity, DialogProgram::kKdialog, DialogProgram::kXmessage}) {
      EXPECT_TRUE(DesktopDialogArguments(program, "c", "t", type).empty()) << type;
    }
  }
  for (DialogProgram program :
       {DialogProgram::kNone, DialogProgram::kUserTerminal, DialogProgram::kSystemTerminal}) {
    // MB_YESNO is a button set the desktop programs do offer, so the empty result here comes from
    // the program alone.
    EXPECT_TRUE(DesktopDialogArguments(program, "c", "t", MB_YESNO).empty());
  }
}

TEST(DesktopDialog, TerminalWindowsRunTheProgramItself) {
  using Arguments = std::vector<std::string>;
  // Spaces and "$1" in the path would be split or expanded by a shell. The path must arrive as one
  // unchanged argument.
  const std::string program = "/home/p/My Games/Sim $1/soundsetup";
  EXPECT_EQ(TerminalWindowArguments(DialogProgram::kSystemTerminal, "/usr/bin/x-terminal-emulator",
                                    "Hangar 2", program, {}),
            (Arguments{"/usr/bin/x-terminal-emulator", "-T", "Hangar 2", "-e", program}));
  // The caption "c" is passed in but must not appear: the player's terminal gets no title option,
  // since only -e can be counted on.
  EXPECT_EQ(TerminalWindowArguments(DialogProgram::kUserTerminal, "/opt/kitty/bin/kitty", "c",
                                    program, {}),
            (Arguments{"/opt/kitty/bin/kitty", "-e", program}));
  // The program's own words follow it, each one word as it was.
  EXPECT_EQ(TerminalWindowArguments(DialogProgram::kSystemTerminal, "/usr/bin/x-terminal-emulator",
                                    "c", program, {"-C", "../My Sim", "--"}),
            (Arguments{"/usr/bin/x-terminal-emulator", "-T", "c", "-e", program, "-C", "../My Sim",
                       "--"}));
  EXPECT_EQ(TerminalWindowArguments(DialogProgram::kUserTerminal, "/opt/kitty/bin/kitty", "c",
                                    program, {"--root=Sim"}),
            (Arguments{"/opt/kitty/bin/kitty", "-e", program, "--root=Sim"}));
  for (DialogProgram dialog : {DialogProgram::kNone, DialogProgram::kZenity,
                               DialogProgram::kKdialog, DialogProgram::kXmessage}) {
    // The file and the argument "-y" are given, so the result is empty because of the kind of
    // program and not for want of input.
    EXPECT_TRUE(TerminalWindowArguments(dialog, "/usr/bin/zenity", "c", program, {"-y"}).empty());
    EXPECT_FALSE(platform::posix::IsTerminalWindow(dialog));
  }
  EXPECT_TRUE(platform::posix::IsTerminalWindow(DialogProgram::kUserTerminal));
  EXPECT_TRUE(platform::posix::IsTerminalWindow(DialogProgram::kSystemTerminal));
}

// A stand-in dialog program: it writes its arguments, one per NUL-ended record, and the signals it
// ignores beside itself, then ends as the file "end" beside it says.
class FakeDialog {
 public:
  // Writes the script. Its records end in NUL because an argument may itself contain line breaks.
  // The signals come from the shell's own entry in /proc, which shows what it inherited across
  // exec. "${NAME-unset}" prints "unset" only for a variable that does not exist; an empty one
  // prints as empty. The "end" file is read last, so the records are complete even when the script
  // then kills itself.
  FakeDialog() {
    WriteBytes(m_dir / "dialog",
               "#!/bin/sh\n"
               "here=$(dirname \"$0\")\n"
               "for a in \"$0\" \"$@\"; do printf '%s\\0' \"$a\"; done > \"$here/arguments\"\n"
               "grep '^SigIgn:' /proc/$$/status > \"$here/ignored\"\n"
               "printf '%s %s' \"${SOUNDSETUP_TERMINAL_WINDOW-unset}\" \"${HOME-unset}\" >"
               " \"$here/environment\"\n"
               "read end < \"$here/end\"\n"
               "if [ \"$end\" = signal ]; then kill -TERM $$; fi\n"
               "exit \"$end\"\n");
    // The script is started directly by its path, which needs the execute permission.
    chmod(file().c_str(), 0755);
  }
  std::string file() const { return (m_dir / "dialog").string(); }
  // To be called before a run. The script reads the file anew each time, so one object can play
  // several endings: "101" exits with status 101, while "signal" ends it by SIGTERM, which
  // RunDialogProgram reports as kNoExit.
  void EndWith(const std::string& end) { WriteBytes(m_dir / "end", end + "\n"); }
  // The arguments of the latest run, since each run overwrites the record. The first element is
  // the script's path as the shell sees it in $0, not the argv[0] that was passed.
  std::vector<std::string> Arguments() const {
    std::vector<std::string> arguments;
    std::istringstream records(ReadBytes(m_dir / "arguments"));
    for (std::string argument; std::getline(records, argument, '\0');) {
      arguments.push_back(argument);
    }
    return arguments;
  }
  // The program's SOUNDSETUP_TERMINAL_WINDOW and HOME, "unset" where unset.
  std::string Environment() const { return ReadBytes(m_dir / "environment"); }
  // Whether the program ignored SIGPIPE.
  bool IgnoredSigpipe() const {
    const std::string line = ReadBytes(m_dir / "ignored");
    // The line is "SigIgn:", a tab and a hexadecimal mask, so the number starts one past the tab.
    const unsigned long long mask = std::strtoull(line.c_str() + line.find('\t') + 1, nullptr, 16);
    // Signal n has bit n - 1 in the mask. On Linux SIGPIPE is 13, so it is bit 12, or 0x1000.
    return (mask & (1ULL << (SIGPIPE - 1))) != 0;
  }

 private:
  TempDir m_dir;
};

// The program and type of a row never reach the script; they only steer how DesktopDialogResult
// reads the status. The same status can therefore mean different things: 101 is No from zenity and
// Yes from xmessage, and 0 the reverse.
TEST(DesktopDialog, RunsTheProgramWithoutShellAndOnlyItsYesStatusIsYes) {
  FakeDialog dialog;
  const unsigned question = MB_YESNO | MB_ICONEXCLAMATION;
  const DialogProgram zenity = DialogProgram::kZenity;
  const DialogProgram xmessage = DialogProgram::kXmessage;
  struct Case {
    DialogProgram program;
    const char* end;
    unsigned type;
    int result;
  } cases[] = {
      {zenity, "0", question, IDYES},
      {zenity, "1", question, IDNO},
      {zenity, "5", question, IDNO},
      {zenity, "101", question, IDNO},
      {zenity, "255", question, IDNO},
      {zenity, "signal", question, IDNO},
      {zenity, "0", MB_ICONINFORMATION, IDOK},
      {zenity, "1", MB_ICONINFORMATION, IDOK},
      {zenity, "signal", MB_ICONINFORMATION, IDOK},
      {DialogProgram::kKdialog, "0", question, IDYES},
      {DialogProgram::kKdialog, "1", question, IDNO},
      // xmessage's Yes button ends it with 101; 0 (a time-out) and 1 (closed) are No.
      {xmessage, "101", question, IDYES},
      {xmessage, "0", question, IDNO},
      {xmessage, "1", question, IDNO},
      {xmessage, "signal", question, IDNO},
      {xmessage, "0", MB_ICONINFORMATION, IDOK},
      {xmessage, "1", MB_ICONINFORMATION, IDOK},
  };
  // Every byte that a shell would read reaches the program as it is, in one argument.
  const std::vector<std::string> arguments{"zenity", "--text=a \"b\" \\c $HOME `id` ; d\ne' *",
                                           "--title=$(x)"};
  // Ignores SIGPIPE as the run itself does. A child would inherit that across exec, so the check
  // of IgnoredSigpipe at the end proves something only because of this line.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  for (const Case& c : cases) {
    dialog.EndWith(c.end);
    const int status = RunDialogProgram(dialog.file(), arguments);
    EXPECT_EQ(DesktopDialogResult(c.program, c.type, status), c.result)
        << static_cast<int>(c.program) << " " << c.end << " " << c.type;
  }
  // Put back for the tests that follow in the same process.
  std::signal(SIGPIPE, previous);
  std::vector<std::string> expected = arguments;
  expected.front() = "zenity";  // the shell names the script by its file, not by argv[0]
  std::vector<std::string> received = dialog.Arguments();
  // Stops here when nothing was recorded, as front() of an empty vector is undefined.
  ASSERT_FALSE(received.empty());
  received.front() = "zenity";
  EXPECT_EQ(received, expected);
  EXPECT_FALSE(dialog.IgnoredSigpipe());
}

TEST(DesktopDialog, AddedEnvironmentReachesTheProgramBesideTheProcesssOwn) {
  FakeDialog dialog;
  dialog.EndWith("0");
  const char* home = std::getenv("HOME");
  // Written the way the script writes a missing variable, so the test also holds where HOME is not
  // set.
  const std::string expectedHome = home != nullptr ? home : "unset";
  // A precondition: were the variable already set for the test process, the child would inherit it
  // and the first run could not print "unset".
  ASSERT_EQ(std::getenv(platform::posix::kTerminalWindowVariable), nullptr);
  ASSERT_EQ(RunDialogProgram(dialog.file(), {"term"}), 0);
  EXPECT_EQ(dialog.Environment(), "unset " + expectedHome);
  ASSERT_EQ(RunDialogProgram(dialog.file(), {"term"}, {"SOUNDSETUP_TERMINAL_WINDOW=1"}), 0);
  EXPECT_EQ(dialog.Environment(), "1 " + expectedHome);
  // The added entry goes into an array built for the child alone, so the parent's own environment
  // must be unchanged.
  EXPECT_EQ(std::getenv(platform::posix::kTerminalWindowVariable), nullptr);
}

TEST(DesktopDialog, AProgramThatCannotStartAnswersNo) {
  TempDir dir;
  // Text that is neither a binary nor begins with "#!". With the execute permission set below it
  // passes for a program by its mode, yet the system refuses to execute it.
  WriteBytes(dir / "not-a-program", "plain text\n");
  chmod((dir / "not-a-program").c_str(), 0755);
  for (const std::string& file : {(dir / "missing").string(), (dir / "not-a-program").string()}) {
    const int status = RunDialogProgram(file, {"zenity", "--question"});
    EXPECT_EQ(status, platform::posix::kNotStarted) << file;
    for (DialogProgram program : {DialogProgram::kZenity, DialogProgram::kXmessage}) {
      // kNotStarted is tested before the buttons, so a Yes/No box gives 0 here too and not IDNO.
      // What matters to a caller is that it can never be taken for a Yes.
      EXPECT_NE(DesktopDialogResult(program, MB_YESNO | MB_ICONEXCLAMATION, status), IDYES) << file;
      EXPECT_EQ(DesktopDialogResult(program, MB_ICONINFORMATION, status), 0) << file;
    }
  }
  EXPECT_FALSE(platform::posix::IsProgramFile((dir / "missing").string()));
  // A directory usually has execute permission as well, so only the test for a regular file turns
  // it away.
  EXPECT_FALSE(platform::posix::IsProgramFile(dir.path().string()));
  // IsProgramFile looks at the kind of file and the permission, not at the content. A file it
  // accepts can still fail to start, which is why kNotStarted has to be handled after a successful
  // choice.
  EXPECT_TRUE(platform::posix::IsProgramFile((dir / "not-a-program").string()));
}

}  // namespace
