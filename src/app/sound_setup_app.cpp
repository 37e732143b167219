#include "app/sound_setup_app.h"

#include <new>

#include "app/elevated_copy.h"
#include "app/run_start.h"
#include "paths/install_root.h"
#include "platform/change_failure.h"
#include "platform/console.h"
#include "platform/disk_path.h"
#include "platform/elevation.h"
#include "platform/installation_lock.h"
#include "platform/message_box.h"
#include "platform/terminal_text.h"
#include "soundsetup/game_installation.h"
#include "soundsetup/run_report.h"
#include "soundsetup/sound_setup_run.h"

// The line breaks are LF then CR, as the game's own tools wrote them.
const char kConfirmationText[] =
    "You are about to modify the file:\"\\flight\\soundlist.ini\".\n\r"
    " Please make a backup before !\n\r"
    " Click on \"NO\" to stop.";
const char kCompletionText[] = "Sounds configuration is done...";

namespace {

// A path of the game's as the player's terminal shows it: as it stands on the disk.
std::string ShownPath(const std::string& path) {
  return platform::TerminalTextOfDiskPath(platform::PathOnDisk(path));
}

}  // namespace

CSoundSetupApp::CSoundSetupApp() : CWinApp(nullptr) {}

CSoundSetupApp::~CSoundSetupApp() = default;

bool CSoundSetupApp::InitInstance() {
  RunOptions options;
  int exitCode = kExitDone;
  if (StartFromCommandLine(GetArguments(), GetAppTitle(), options, exitCode)) {
    exitCode = options.preview || options.scripted ? RunFromCommandLine(options)
                                                   : (RunConfiguration(), kExitDone);
  }
  SetExitCode(exitCode);
  return false;
}

void CSoundSetupApp::RunConfiguration() {
  // The copy with the system's full rights comes with the player's Yes.
  const bool answered = WasStartedAnswered();
  if (!answered && AfxMessageBox(kConfirmationText, MB_YESNO, 0) != IDYES) return;
  std::string root;
  GetInstallRoot(root);
  const RunOutcome outcome = RunPhases(root, CSoundSetupRun::Untold(), true);
  // The copy shows the closing message; a prompt that the player declined leaves this run's.
  if (StartsElevatedCopy(outcome.refusedForRights, platform::IsElevated(), answered) &&
      platform::RunElevatedCopy()) {
    return;
  }
  AfxMessageBox(kCompletionText, MB_ICONINFORMATION, 0);
}

int CSoundSetupApp::RunFromCommandLine(const RunOptions& options) {
  std::string root;
  GetInstallRoot(root);
  // A folder without the game's folders (the program run from a folder on the PATH, -C to the
  // wrong folder) is said to be none, instead of a run that finds nothing to change.
  const int failed = options.scripted ? kExitFailed : kExitDone;
  if (!root.empty() && !HoldsGameFolders(root)) {
    platform::WriteStandardError(GetAppTitle() + ": " + ShownPath(root) +
                                 " is no game installation; -C DIR names one\n");
    return failed;
  }
  CChangeReport report(root, options.verbose);
  // A preview is the same run, without its commit.
  RunPhases(root, report, !options.preview);
  platform::WriteStandardOutput(report.Text());
  if (report.Failures().empty()) return kExitDone;
  for (const std::string& failure : report.Failures()) {
    platform::WriteStandardError(GetAppTitle() + ": " + failure + "\n");
  }
  return failed;
}

RunOutcome CSoundSetupApp::RunPhases(const std::string& root, CRunReport& report, bool commit) {
  RunOutcome outcome;
  // Without a root no installation is known: nothing to do, and the closing message all the same.
  if (root.empty()) return outcome;
  // Two runs at once (a double-click twice, two terminals) would each write the sound list over
  // the other's registrations: a second run waits here until the first is done. The closing
  // message, which waits for the player, comes after the lock is let go.
  const platform::InstallationLock lock(root);
  // A phase that runs out of memory ends there; the player still learns that the run is over.
  CSoundSetupRun run(root, report);
  try {
    run.ProvisionSoundList();
  } catch (const std::bad_alloc&) {
  }
  try {
    run.RegisterEveryAircraft();
  } catch (const std::bad_alloc&) {
  }
  try {
    outcome.done = (commit ? run.Commit() : run.Finish()) == 1;
    // The commit is the run's only writing: whether the player's rights were enough.
    outcome.refusedForRights = commit && !outcome.done && run.RefusedForRights();
  } catch (const std::bad_alloc&) {
    outcome.done = false;
  }
  return outcome;
}

// Each phase alone asks for the installation root when it starts.
void CSoundSetupApp::ProvisionSoundList() {
  std::string root;
  GetInstallRoot(root);
  CSoundSetupRun run(root);
  run.ProvisionSoundList();
  run.Commit();
}

void CSoundSetupApp::ScanAircraftFolders() {
  std::string root;
  GetInstallRoot(root);
  CSoundSetupRun run(root);
  run.RegisterEveryAircraft();
  run.Commit();
}

void CSoundSetupApp::RegisterAircraftSounds(const std::string& folderPath) {
  std::string root;
  GetInstallRoot(root);
  CSoundSetupRun run(root);
  run.RegisterAircraftSounds(folderPath);
  run.Commit();
}
