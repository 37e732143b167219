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

// Every option that the reading takes is in the help, under the program's name as started.
TEST(CommandLine, HelpNamesTheProgramAndEveryOption) {
  const std::string help = HelpText("Hangar");
  EXPECT_EQ(help.rfind("Usage: Hangar [OPTION]...\n", 0), 0u) << help;
  for (const char* option :
       {"-C, --root DIR", "-n, --dry-run", "-y, --yes", "-h, --help", "    --version"}) {
    EXPECT_NE(help.find("\n  " + std::string(option) + " "), std::string::npos) << option;
  }
  EXPECT_EQ(help.back(), '\n');
}

}  // namespace
