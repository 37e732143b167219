#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_path.h"

// What the player asked of a run beyond the default: the question, the phases, the closing
// message.
struct RunOptions {
  bool preview = false;   // -n, --dry-run: work out what the run would change, and change nothing
  bool scripted = false;  // -y, --yes: no question, and no closing message that waits
  bool verbose = false;  // -v, --verbose: with preview or scripted, a line for each aircraft folder
};

enum class CommandAction {
  kRun,          // the run, with the options and the root read
  kShowHelp,     // -h, --help
  kShowVersion,  // --version
  kUsageError,   // words that the program does not take
};

// What an option of the command line does.
enum class OptionEffect {
  kRoot,      // its DIR is the installation
  kPreview,   // RunOptions::preview
  kScripted,  // RunOptions::scripted
  kVerbose,   // RunOptions::verbose
  kHelp,      // CommandAction::kShowHelp
  kVersion,   // CommandAction::kShowVersion
};

// One option as the player writes it and as the help shows it. The reading and the help are both
// made from the one table of them (CommandOptions), so that they cannot disagree.
struct CommandOption {
  char shortName;             // written -X; '\0' for an option without one
  std::string_view longName;  // written --name, without the dashes
  std::string_view argument;  // the name of the word it takes ("DIR"); empty for none
  std::string_view help;      // what it does, in lines that the help indents under each other
  OptionEffect effect;
};

// Every option, in the order of the help.
std::span<const CommandOption> CommandOptions();

struct CommandLine {
  CommandAction action = CommandAction::kRun;
  RunOptions options;
  // -C DIR, --root DIR: DIR as written, the last one when several are given; none for the folder
  // that holds the program.
  std::optional<std::string> root;
  // kUsageError: what is wrong, as one line without the program's name or a line break, such as
  // "unknown option '--frob'".
  std::string error;
};

// Reads the words that follow the program's name, in order, by the usual conventions:
// - short options may be grouped (-ny); -C takes the rest of its word as DIR, or else the next
//   word, whatever it is (-CDIR, -C DIR);
// - long options are written in full; --root takes DIR as --root=DIR or as the next word;
// - "--" ends the options: every word after it is an operand; "-" alone is an operand;
// - operands, such as the files that a file manager drops on the program, are ignored wherever
//   they stand.
// The first of -h/--help, --version and a fault ends the reading: what follows is not looked at.
// -n and -y exclude each other; -v is a fault without one of them. Looks at nothing but the
// words: DIR is not looked up.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Why DIR cannot be the installation, as one line in the manner of CommandLine::error, for a
// lookup other than kFolder.
std::string FolderError(std::string_view dir, platform::FolderLookup lookup);

// The help for the program as the player named it, every option of CommandOptions with its help
// in a column of its own; ends with a line break.
std::string HelpText(std::string_view program);

// The product's name and the version of its release ("soundsetup 1.0.0"), and a line break.
std::string VersionText();
