#include "app/command_line.h"

#include <utility>

namespace {

// A word of the command line inside a message: quoted, and a control character shown as "?" so
// that the message stays on one line.
std::string Quoted(std::string_view word) {
  std::string quoted = "'";
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    quoted += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  return quoted + "'";
}

CommandLine Outcome(CommandAction action, std::string error = std::string()) {
  CommandLine line;
  line.action = action;
  line.error = std::move(error);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::size_t next = 0;
  // DIR of -C or --root: the rest of the word when there is one, else the next word.
  const auto takeRoot = [&](std::optional<std::string> inWord) {
    if (inWord) {
      line.root = std::move(inWord);
    } else if (next < arguments.size()) {
      line.root = arguments[next++];
    } else {
      return false;
    }
    return true;
  };
  // -n or -y as first spelled, to name it when the other one follows.
  std::string mode;
  const auto takeMode = [&](bool preview, const std::string& spelling) {
    if (preview ? line.options.scripted : line.options.preview) {
      line = Outcome(CommandAction::kUsageError, "options " + Quoted(mode) + " and " +
                                                     Quoted(spelling) + " cannot be used together");
      return false;
    }
    (preview ? line.options.preview : line.options.scripted) = true;
    if (mode.empty()) mode = spelling;
    return true;
  };

  while (next < arguments.size()) {
    const std::string& word = arguments[next++];
    if (word == "--") break;                          // the rest are operands
    if (word.size() < 2 || word[0] != '-') continue;  // an operand, "-" among them
    if (word[1] == '-') {
      const std::size_t equals = word.find('=');
      const std::string name = word.substr(0, equals);
      std::optional<std::string> value;
      if (equals != std::string::npos) value = word.substr(equals + 1);
      if (name == "--root") {
        if (!takeRoot(std::move(value))) {
          return Outcome(CommandAction::kUsageError, "option '--root' requires an argument");
        }
        continue;
      }
      if (name != "--help" && name != "--version" && name != "--dry-run" && name != "--yes") {
        return Outcome(CommandAction::kUsageError, "unknown option " + Quoted(word));
      }
      if (value) {
        return Outcome(CommandAction::kUsageError,
                       "option " + Quoted(name) + " allows no argument");
      }
      if (name == "--help") return Outcome(CommandAction::kShowHelp);
      if (name == "--version") return Outcome(CommandAction::kShowVersion);
      if (!takeMode(name == "--dry-run", name)) return line;
      continue;
    }
    // A group of short options; -C ends it.
    for (std::size_t at = 1; at < word.size(); ++at) {
      const char option = word[at];
      const std::string spelling = std::string("-") + option;
      if (option == 'C') {
        std::optional<std::string> value;
        if (at + 1 < word.size()) value = word.substr(at + 1);
        if (!takeRoot(std::move(value))) {
          return Outcome(CommandAction::kUsageError, "option '-C' requires an argument");
        }
        break;
      }
      if (option == 'h') return Outcome(CommandAction::kShowHelp);
      if (option != 'n' && option != 'y') {
        return Outcome(CommandAction::kUsageError, "unknown option " + Quoted(spelling));
      }
      if (!takeMode(option == 'n', spelling)) return line;
    }
  }
  return line;
}

std::string FolderError(std::string_view dir, platform::FolderLookup lookup) {
  const char* why = "";
  switch (lookup) {
    case platform::FolderLookup::kFolder:
      break;
    case platform::FolderLookup::kMissing:
      why = "no such folder";
      break;
    case platform::FolderLookup::kNotAFolder:
      why = "not a folder";
      break;
    case platform::FolderLookup::kUnreachable:
      why = "cannot be reached";
      break;
    case platform::FolderLookup::kUnnamable:
      why = "a name that the game cannot use";
      break;
  }
  return Quoted(dir) + ": " + why;
}

std::string HelpText(std::string_view program) {
  const std::string name(program);
  return "Usage: " + name +
         " [OPTION]...\n"
         "Registers the engine and afterburner sound of every aircraft of the game in its\n"
         "3D sound list, flight\\soundlist.ini. It asks before it changes anything.\n"
         "\n"
         "  -C, --root DIR  work on the game installed in DIR, not in the folder that\n"
         "                  holds the program\n"
         "  -n, --dry-run   show what a run would change, and change nothing\n"
         "  -y, --yes       run without the question and without waiting at the end,\n"
         "                  and show what changed\n"
         "  -h, --help      show this help and exit\n"
         "      --version   show the version and exit\n"
         "\n"
         "Other arguments, such as files dropped on the program, are ignored; so is every\n"
         "argument after \"--\". Exit status: 0; 1 when -y could not make a change it\n"
         "meant to (one line on standard error says which and why); 2 for a command line\n"
         "it does not take.\n";
}

std::string VersionText() { return std::string("soundsetup ") + SOUNDSETUP_VERSION + "\n"; }
