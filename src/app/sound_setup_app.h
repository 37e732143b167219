#pragma once

#include <string>

#include "app/command_line.h"
#include "platform/win_app.h"

class CRunReport;

// What a run's phases tell the run sequence.
struct RunOutcome {
  // Every change of the run was made (or none was needed).
  bool done = true;
  // The system refused the run's changes for lack of rights: a copy of the program with the
  // system's full rights could make them.
  bool refusedForRights = false;
};

// The application: one confirmed run registers the sounds of every installed aircraft in the game's
// 3D sound list. It holds no data: the phases are members only because the application class is
// where the run starts, and each hands the installation root to the phase of the same name.
class CSoundSetupApp : public CWinApp {
 public:
  CSoundSetupApp();
  ~CSoundSetupApp() override;

  // Takes the command line, runs the configuration once unless the command line ends the program
  // first, sets the exit code and returns false: the run is over. (The start-up has no message
  // loop and ends the process whatever this returns.)
  bool InitInstance() override;

  // The question, then, when the installation root is known, the two phases in order while the
  // run holds the installation's lock, then the closing message. When the system refused the
  // run's changes for lack of rights, a copy of the program with the system's full rights, once
  // the player grants them, makes the run again without the question and shows the closing
  // message in this run's place (StartsElevatedCopy); that copy asks nothing.
  void RunConfiguration();
  // The run that the command line asks for: no question and no closing message; previewed
  // (nothing written) or not; then the report of what it changed on standard output, and, when a
  // change could not be made, one line on standard error. The exit code.
  int RunFromCommandLine(const RunOptions& options);

  // Each phase alone, as a run of its own, written when it returns. Phase 1: restores
  // flight\soundlist.ini from the game's catalog when it is missing.
  void ProvisionSoundList();
  // Phase 2: registers the sounds of every folder under Objects\Aircraft\ into one load of the
  // sound list, which is written once, after the last.
  void ScanAircraftFolders();
  // Registers one aircraft's engine and afterburner sounds. folderPath ends with a backslash.
  void RegisterAircraftSounds(const std::string& folderPath);

  // The two phases under the installation's lock, told to report, then the run's commit, or, for
  // a preview, its end without the commit; nothing without a root. The lock is let go when it
  // returns.
  RunOutcome RunPhases(const std::string& root, CRunReport& report, bool commit);
};

// The question asked before anything is read or written, and the closing message.
extern const char kConfirmationText[];
extern const char kCompletionText[];
