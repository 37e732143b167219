#pragma once

#include <string>

#include "soundsetup/run_report.h"
#include "soundsetup/sound_list_run.h"
#include "soundsetup/staged_installation.h"

// One run of the sound setup on one installation. Its phases work on the installation as the run
// leaves it, in memory, and tell the report what they change as they go; Commit then writes it
// all, once. A preview is the same run, finished without its commit: it tells the same, and
// changes nothing. A run stopped before its commit has changed nothing either.
class CSoundSetupRun {
 public:
  // root: the installation root, ending with a backslash; empty when the installation is not
  // known, and the run then does nothing at all. report must outlive the run.
  explicit CSoundSetupRun(std::string root, CRunReport& report = Untold());
  CSoundSetupRun(const CSoundSetupRun&) = delete;
  CSoundSetupRun& operator=(const CSoundSetupRun&) = delete;

  // Phase 1: the sound list restored from the game's catalog when it is missing.
  void ProvisionSoundList();
  // Phase 2: every aircraft folder registered in the order the folders are listed.
  void RegisterEveryAircraft();
  // One aircraft of phase 2; folderPath is a full folder path ending with a backslash.
  void RegisterAircraftSounds(const std::string& folderPath);

  // The end of the phases: the sound list settled as the run leaves it, and what the run changed
  // in it told. 1, or 0 when a change of the run could not be made (it is reported).
  int Finish();
  // Finish, then every change written (CStagedInstallation::Commit). 1 when all of them were, or
  // none was needed; 0 when one failed (reported).
  int Commit();
  // True when the commit failed for lack of rights (CStagedInstallation::CommitLackedRights).
  bool RefusedForRights() const { return m_installation.CommitLackedRights(); }

  // A report that tells nobody: the player's run without the command line.
  static CRunReport& Untold();

 private:
  std::string m_root;
  CRunReport& m_report;
  CStagedInstallation m_installation;
  CSoundListRun m_list;
  bool m_finished = false;
  int m_finishResult = 1;
};
