/*
 * Turns the program's arguments into a CommandLine and composes the texts that answer them:
 * faults, help and version. ParseCommandLine hands the words to a Reading, which looks each option
 * up in the kOptions table and passes it to Apply, the one place where an option takes effect. A
 * false from Apply or from the word readers means that m_line already holds the final outcome, so
 * the callers just return it. HelpText is built from the same table, and user text in a message
 * passes through Quoted first.
 */
#include "app/command_line.h"

#include <algorithm>
#include <utility>

namespace {

// A word of the command line inside a message: quoted, and a control character shown as "?" so
// that the message stays on one line.
std::string Quoted(std::string_view word) {
  std::string quoted = "'";
  for (const char c : word) {
    // Compared as unsigned, since a plain char may be signed: the bytes of UTF-8 text would then
    // be negative, fall below 0x20 and all turn into "?".
    const auto byte = static_cast<unsigned char>(c);
    quoted += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  return quoted + "'";
}

// Starts from a fresh CommandLine, so options and a root read before a fault or a help request do
// not survive in the result: "-n --help" gives help with preview false.
CommandLine Outcome(CommandAction action, std::string error = std::string()) {
  CommandLine line;
  line.action = action;
  line.error = std::move(error);
  return line;
}

// The help shows the entries in this order, and a '\n' in a help text starts a new line in its
// column. A new option with an effect of its own also needs a case in Reading::Apply.
constexpr CommandOption kOptions[] = {
    {'C', "root", "DIR",
     "work on the game installed in DIR, not in the folder that\nholds the program",
     OptionEffect::kRoot},
    {'n', "dry-run", "", "show what a run would change, and change nothing",
     OptionEffect::kPreview},
    {'y', "yes", "",
     "run without the question and without waiting at the end,\nand show what changed",
     OptionEffect::kScripted},
    {'v', "verbose", "",
     "with -n or -y: also a line for each aircraft folder, with\nthe sounds it gave or why it "
     "gave none",
     OptionEffect::kVerbose},
    {'h', "help", "", "show this help and exit", OptionEffect::kHelp},
    {'\0', "version", "", "show the version and exit", OptionEffect::kVersion},
};

const CommandOption* FindShort(char name) {
  for (const CommandOption& option : kOptions) {
    // Without the test for '\0', a NUL byte inside a group would match the first option that has
    // no short name.
    if (option.shortName != '\0' && option.shortName == name) return &option;
  }
  return nullptr;
}

const CommandOption* FindLong(std::string_view name) {
  for (const CommandOption& option : kOptions) {
    if (option.longName == name) return &option;
  }
  return nullptr;
}

// The reading of the words, one option at a time.
class Reading {
 public:
  explicit Reading(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

  CommandLine Read() {
    while (m_next < m_arguments.size()) {
      // m_next moves on before the word is handled, so Apply finds the option's argument there and
      // this loop then skips it.
      const std::string& word = m_arguments[m_next++];
      if (word == "--") break;                          // the rest are operands
      if (word.size() < 2 || word[0] != '-') continue;  // an operand, "-" among them
      if (!(word[1] == '-' ? ReadLong(word) : ReadShortGroup(word))) return m_line;
    }
    // Checked only after the last word, because -n or -y may follow -v. Help, version and faults
    // have returned by now, so "-v --help" still shows the help.
    if (m_line.options.verbose && !m_line.options.preview && !m_line.options.scripted) {
      return Outcome(CommandAction::kUsageError, "option " + Quoted(m_verbose) + " needs -n or -y");
    }
    return m_line;
  }

 private:
  // --name, --name=VALUE.
  bool ReadLong(const std::string& word) {
    // The first '=' splits the word, so "--root=a=b" gives the value "a=b". Without one, npos
    // makes the spelling the whole word.
    const std::size_t equals = word.find('=');
    const std::string spelling = word.substr(0, equals);
    const CommandOption* option = FindLong(std::string_view(spelling).substr(2));
    if (option == nullptr) return Fault("unknown option " + Quoted(word));
    // An empty value differs from none: "--root=" sets an empty root, while "--root" makes Apply
    // take the next word.
    std::optional<std::string> value;
    if (equals != std::string::npos) value = word.substr(equals + 1);
    if (option->argument.empty() && value) {
      return Fault("option " + Quoted(spelling) + " allows no argument");
    }
    return Apply(*option, spelling, std::move(value));
  }

  // -xyz: options without an argument, up to one that takes the rest of the word.
  bool ReadShortGroup(const std::string& word) {
    for (std::size_t at = 1; at < word.size(); ++at) {
      const std::string spelling = std::string("-") + word[at];
      const CommandOption* option = FindShort(word[at]);
      if (option == nullptr) return Fault("unknown option " + Quoted(spelling));
      if (!option->argument.empty()) {
        std::optional<std::string> value;
        // In "-nCy" the value of -C is "y"; in "-nC" nothing is left, and the value stays unset
        // for Apply to fetch.
        if (at + 1 < word.size()) value = word.substr(at + 1);
        return Apply(*option, spelling, std::move(value));
      }
      if (!Apply(*option, spelling, std::nullopt)) return false;
    }
    return true;
  }

  // The option as spelled, with the value written in its word if any: false when the reading
  // ends here.
  bool Apply(const CommandOption& option, const std::string& spelling,
             std::optional<std::string> value) {
    if (!option.argument.empty() && !value) {
      if (m_next >= m_arguments.size()) {
        return Fault("option " + Quoted(spelling) + " requires an argument");
      }
      value = m_arguments[m_next++];  // the next word, whatever it is
    }
    switch (option.effect) {
      case OptionEffect::kRoot:
        m_line.root = std::move(value);
        return true;
      case OptionEffect::kPreview:
      case OptionEffect::kScripted:
        return TakeMode(option.effect == OptionEffect::kPreview, spelling);
      case OptionEffect::kVerbose:
        m_line.options.verbose = true;
        if (m_verbose.empty()) m_verbose = spelling;
        return true;
      case OptionEffect::kHelp:
        return End(Outcome(CommandAction::kShowHelp));
      case OptionEffect::kVersion:
        return End(Outcome(CommandAction::kShowVersion));
    }
    return true;
  }

  // Repeating the same mode is accepted; only the opposite one is a fault. After "-n --dry-run
  // --yes" the message names '-n' and '--yes', since m_mode keeps the first spelling.
  bool TakeMode(bool preview, const std::string& spelling) {
    if (preview ? m_line.options.scripted : m_line.options.preview) {
      return Fault("options " + Quoted(m_mode) + " and " + Quoted(spelling) +
                   " cannot be used together");
    }
    (preview ? m_line.options.preview : m_line.options.scripted) = true;
    if (m_mode.empty()) m_mode = spelling;
    return true;
  }

  bool Fault(std::string error) {
    return End(Outcome(CommandAction::kUsageError, std::move(error)));
  }

  // Replaces everything read so far and returns false, which Apply and the word readers pass up to
  // Read to stop its loop.
  bool End(CommandLine line) {
    m_line = std::move(line);
    return false;
  }

  // A reference, not a copy: the vector must outlive the Reading. ParseCommandLine uses a
  // temporary that is gone before it returns.
  const std::vector<std::string>& m_arguments;
  std::size_t m_next = 0;
  CommandLine m_line;
  std::string m_mode;     // -n or -y as first spelled, to name it when the other one follows
  std::string m_verbose;  // -v as first spelled
};

// "-C, --root DIR", "    --version": an option as the help's left column shows it.
std::string HelpLabel(const CommandOption& option) {
  // The four blanks are as wide as "-C, ", which keeps the long names aligned.
  std::string label =
      option.shortName != '\0' ? std::string("-") + option.shortName + ", " : "    ";
  label += "--";
  label += option.longName;
  if (!option.argument.empty()) {
    label += ' ';
    label += option.argument;
  }
  return label;
}

}  // namespace

std::span<const CommandOption> CommandOptions() { return kOptions; }

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  return Reading(arguments).Read();
}

// The reason stays empty for kFolder, so callers should ask only about a lookup that failed.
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
  std::size_t width = 0;
  // A first pass finds the widest label, now "-C, --root DIR" with 14 characters; with two blanks
  // on either side, each help text starts after 18 characters.
  for (const CommandOption& option : kOptions) width = std::max(width, HelpLabel(option).size());
  std::string options;
  for (const CommandOption& option : kOptions) {
    std::string label = HelpLabel(option);
    label.resize(width, ' ');
    options += "  " + label;
    std::string_view help = option.help;
    for (bool first = true; !help.empty(); first = false) {
      const std::size_t end = std::min(help.find('\n'), help.size());
      if (!first) options += std::string(2 + width, ' ');
      options += "  ";
      options += help.substr(0, end);
      options += '\n';
      // The last line has no '\n', so end equals the size there; the min keeps remove_prefix from
      // going one past the end, which would be undefined, and leaves help empty to end the loop.
      help.remove_prefix(std::min(end + 1, help.size()));
    }
  }
  // The blank lines matter: the manual page's maker reads these paragraphs and drops the last two
  // by their first words, "Exit status:" and "See the manual page", so rewording them affects the
  // page as well as the tests.
  return "Usage: " + std::string(program) +
         " [OPTION]...\n"
         "Registers the engine and afterburner sound of every aircraft of the game in its\n"
         "3D sound list, flight\\soundlist.ini. It asks before it changes anything.\n"
         "\n"
         "Options:\n" +
         options +
         "\n"
         "Other arguments, such as files dropped on the program, are ignored; so is every\n"
         "argument after \"--\".\n"
         "\n"
         "Exit status: 0; 1 when -y could not make a change it meant to, found no game\n"
         "or a sound list it cannot read (one line on standard error says which and why);\n"
         "2 for a command line it does not take.\n"
         "\n"
         "See the manual page soundsetup(1) for examples and the files it changes.\n";
}

std::string VersionText() { return std::string("soundsetup ") + SOUNDSETUP_VERSION + "\n"; }
