#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::FolderLookup;

// The reading in one line: "run", its options and "root=[DIR]", or "help", "version" or
// "fault: " and the error; any other field that is set shows too.
std::string Described(const CommandLine& line) {
  std::string text;
  switch (line.action) {
    case CommandAction::kRun:
      text = "run";
      break;
    case CommandAction::kShowHelp:
      text = "help";
      break;
    case CommandAction::kShowVersion:
      text = "version";
      break;
    case CommandAction::kUsageError:
      text = "fault:";
      break;
  }
  if (line.options.preview) text += " -n";
  if (line.options.scripted) text += " -y";
  if (line.options.verbose) text += " -v";
  if (line.root) text += " root=[" + *line.root + "]";
  if (!line.error.empty()) text += " " + line.error;
  return text;
}

TEST(CommandLine, ReadsOptionsOperandsAndFaults) {
  struct Case {
    std::vector<std::string> words;
    const char* read;  // what the reading gives, as Described writes it
  } cases[] = {
      {{}, "run"},
      // Operands are ignored wherever they stand, "-" among them.
      {{"/home/u/Sim/flight/soundlist.ini", "-", "dropped file.txt"}, "run"},
      {{"dropped.txt", "-n"}, "run -n"},
      // "--" ends the options.
      {{"--", "-n", "--frob", "-C"}, "run"},
      {{"-y", "--", "-n", "--help"}, "run -y"},
      {{"-n"}, "run -n"},
      {{"--dry-run"}, "run -n"},
      {{"-y"}, "run -y"},
      {{"--yes"}, "run -y"},
      {{"-n", "--dry-run", "-n"}, "run -n"},
      // DIR in every usual form, whatever it looks like; the last one given counts.
      {{"-C", "Sim"}, "run root=[Sim]"},
      {{"-CSim"}, "run root=[Sim]"},
      {{"--root", "Sim"}, "run root=[Sim]"},
      {{"--root=Sim"}, "run root=[Sim]"},
      {{"--root=a=b"}, "run root=[a=b]"},
      {{"--root="}, "run root=[]"},
      {{"-C", ""}, "run root=[]"},
      {{"-C", "-n"}, "run root=[-n]"},
      {{"-C", "--"}, "run root=[--]"},
      {{"-C", "-h"}, "run root=[-h]"},
      {{"-C", "a", "--root", "b"}, "run root=[b]"},
      {{"-yC", "Sim"}, "run -y root=[Sim]"},
      {{"-yCSim", "-n"}, "fault: options '-y' and '-n' cannot be used together"},
      {{"-nCy"}, "run -n root=[y]"},
      // Help and version end the reading, before a fault that follows and not after one.
      {{"-h"}, "help"},
      {{"--help"}, "help"},
      {{"--help", "--frob"}, "help"},
      {{"-n", "--help", "-y"}, "help"},
      {{"-nh"}, "help"},
      {{"--version"}, "version"},
      {{"--version", "--help"}, "version"},
      {{"--frob", "--help"}, "fault: unknown option '--frob'"},
      // Faults.
      {{"--frob"}, "fault: unknown option '--frob'"},
      {{"--frob=1"}, "fault: unknown option '--frob=1'"},
      {{"--ver"}, "fault: unknown option '--ver'"},
      {{"--ROOT=Sim"}, "fault: unknown option '--ROOT=Sim'"},
      {{"---"}, "fault: unknown option '---'"},
      {{"--a\nb\x7F"}, "fault: unknown option '--a?b?'"},
      {{"-x"}, "fault: unknown option '-x'"},
      {{"-nx"}, "fault: unknown option '-x'"},
      {{"-c", "Sim"}, "fault: unknown option '-c'"},
      {{"-C"}, "fault: option '-C' requires an argument"},
      {{"-n", "-yC"}, "fault: options '-n' and '-y' cannot be used together"},
      {{"-nC"}, "fault: option '-C' requires an argument"},
      {{"--root"}, "fault: option '--root' requires an argument"},
      {{"--help=x"}, "fault: option '--help' allows no argument"},
      {{"--version="}, "fault: option '--version' allows no argument"},
      {{"--yes=no"}, "fault: option '--yes' allows no argument"},
      {{"-n", "-y"}, "fault: options '-n' and '-y' cannot be used together"},
      {{"-ny"}, "fault: options '-n' and '-y' cannot be used together"},
      {{"--yes", "x", "-n"}, "fault: options '--yes' and '-n' cannot be used together"},
      {{"-n", "--dry-run", "--yes"}, "fault: options '-n' and '--yes' cannot be used together"},
      {{"-n", "-y", "--help"}, "fault: options '-n' and '-y' cannot be used together"},
      // -v tells more of a preview or a scripted run, wherever it stands; alone it is a fault,
      // named as spelled, once every word is read.
      {{"-v", "-n"}, "run -n -v"},
      {{"-yv"}, "run -y -v"},
      {{"--verbose", "--dry-run"}, "run -n -v"},
      {{"-vC", "Sim", "--yes", "-v"}, "run -y -v root=[Sim]"},
      {{"-v"}, "fault: option '-v' needs -n or -y"},
      {{"--verbose", "-v"}, "fault: option '--verbose' needs -n or -y"},
      {{"-v", "--", "-n"}, "fault: option '-v' needs -n or -y"},
      {{"-v", "--help"}, "help"},
      {{"-v", "--version"}, "version"},
      {{"-v", "-x"}, "fault: unknown option '-x'"},
      {{"--verbose=1", "-n"}, "fault: option '--verbose' allows no argument"},
      {{"-n", "-v", "-y"}, "fault: options '-n' and '-y' cannot be used together"},
  };
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& word : c.words) words += "[" + word + "]";
    EXPECT_EQ(Described(ParseCommandLine(c.words)), c.read) << words;
  }
}

TEST(CommandLine, NamesAFolderThatCannotBeTheInstallationAndWhy) {
  struct Case {
    FolderLookup lookup;
    const char* dir;
    const char* error;
  } cases[] = {
      {FolderLookup::kMissing, "../Sim", "'../Sim': no such folder"},
      {FolderLookup::kNotAFolder, "Sim/soundsetup", "'Sim/soundsetup': not a folder"},
      {FolderLookup::kUnreachable, "/root/Sim", "'/root/Sim': cannot be reached"},
      {FolderLookup::kUnnamable, "a:b", "'a:b': a name that the game cannot use"},
      {FolderLookup::kMissing, "", "'': no such folder"},
      {FolderLookup::kMissing, "two\nlines", "'two?lines': no such folder"},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderError(c.dir, c.lookup), c.error) << c.dir;
}

// Every option that the reading takes is in the help, under the program's name as started, its
// help beside it in one column; no line is wider than a terminal of 80 columns.
TEST(CommandLine, HelpNamesTheProgramAndEveryOption) {
  const std::string help = HelpText("Hangar");
  EXPECT_EQ(help.rfind("Usage: Hangar [OPTION]...\n", 0), 0u) << help;
  for (const char* option : {"-C, --root DIR", "-n, --dry-run", "-y, --yes", "-v, --verbose",
                             "-h, --help", "    --version"}) {
    EXPECT_NE(help.find("\n  " + std::string(option) + " "), std::string::npos) << option;
  }
  EXPECT_NE(help.find("\n  -C, --root DIR  work on the game installed in DIR, not in the folder "
                      "that\n                  holds the program\n"),
            std::string::npos)
      << help;
  for (const CommandOption& option : CommandOptions()) {
    const std::string firstLine(option.help.substr(0, option.help.find('\n')));
    EXPECT_NE(help.find("--" + std::string(option.longName)), std::string::npos) << firstLine;
    EXPECT_NE(help.find("  " + firstLine + "\n"), std::string::npos) << firstLine;
  }
  std::size_t start = 0;
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  }
  EXPECT_EQ(help.back(), '\n');
}

// The help's paragraphs as the manual page's maker (help2man) reads them: the options under
// "Options:", the exit status a paragraph of its own, and last the one line that points to the
// manual page. The page gives its own section for the exit status and drops these two paragraphs
// by their first words.
TEST(CommandLine, HelpEndsWithTheExitStatusAndThePointerToTheManualPage) {
  const std::string help = HelpText("Hangar");
  EXPECT_NE(help.find("\n\nOptions:\n  -C, --root DIR  "), std::string::npos) << help;
  // A paragraph of its own, from its first words to the last of its three codes.
  const std::size_t exitStatus = help.find("\n\nExit status: 0; 1 when -y could not make a change");
  ASSERT_NE(exitStatus, std::string::npos) << help;
  const std::size_t end = help.find("\n\n", exitStatus + 2);
  ASSERT_NE(end, std::string::npos) << help;
  EXPECT_TRUE(
      help.substr(exitStatus, end - exitStatus).ends_with("2 for a command line it does not take."))
      << help;
  const std::string pointer =
      "\n\nSee the manual page soundsetup(1) for examples and the files it changes.\n";
  EXPECT_TRUE(help.ends_with(pointer)) << help;
  // Under another name the pointer still names the page that the archive holds.
  EXPECT_TRUE(HelpText("./sim-sounds").ends_with(pointer));
}

// The table itself: every option can be written in full and no name is taken twice, so that the
// reading's first match is the only one.
TEST(CommandLine, EveryOptionHasALongNameOfItsOwn) {
  const auto options = CommandOptions();
  for (std::size_t i = 0; i < options.size(); ++i) {
    EXPECT_FALSE(options[i].longName.empty()) << i;
    EXPECT_FALSE(options[i].help.empty()) << options[i].longName;
    for (std::size_t j = i + 1; j < options.size(); ++j) {
      EXPECT_NE(options[i].longName, options[j].longName);
      if (options[i].shortName != '\0') {
        EXPECT_NE(options[i].shortName, options[j].shortName);
      }
    }
  }
}

}  // namespace
