/*
 * Turns the parsed command line into one of three outcomes: text on standard output, an error on
 * standard error, or a run that goes on. The first two return false with their exit code set.
 */
#include "app/run_start.h"

#include "paths/install_root.h"
#include "platform/console.h"

bool StartFromCommandLine(const std::vector<std::string>& arguments, const std::string& program,
                          RunOptions& options, int& exitCode) {
  // A program whose own path the system cannot tell has no title: it goes by the product's name.
  const std::string name = program.empty() ? "soundsetup" : program;
  const CommandLine line = ParseCommandLine(arguments);
  // Holds the parser's message until a failed folder lookup replaces it, so both kinds of usage
  // error share the ending below the switch.
  std::string fault = line.error;
  switch (line.action) {
    case CommandAction::kShowHelp:
      platform::WriteStandardOutput(HelpText(name));
      exitCode = kExitDone;
      return false;
    case CommandAction::kShowVersion:
      platform::WriteStandardOutput(VersionText());
      exitCode = kExitDone;
      return false;
    case CommandAction::kRun: {
      if (line.root) {
        std::string root;
        const platform::FolderLookup lookup = InstallRootOfFolder(*line.root, root);
        if (lookup != platform::FolderLookup::kFolder) {
          fault = FolderError(*line.root, lookup);
          // Leaves the switch, not the function, with options and the installation root still
          // unchanged.
          break;
        }
        // Must come before the return: the run that follows asks GetInstallRoot for its folder.
        // Without a root on the command line, nothing is set here.
        SetInstallRoot(root);
      }
      options = line.options;
      exitCode = kExitDone;
      return true;
    }
    case CommandAction::kUsageError:
      break;
  }
  platform::WriteStandardError(name + ": " + fault + "\nTry '" + name + " --help'.\n");
  exitCode = kExitUsage;
  return false;
}
