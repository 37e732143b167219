/*
 * Passes one staged installation and one sound list through the phases, then settles the list
 * before committing the installation.
 */
#include "soundsetup/sound_setup_run.h"

#include <utility>

#include "soundsetup/aircraft_folder_scan.h"
#include "soundsetup/aircraft_sound_registration.h"
#include "soundsetup/game_installation.h"
#include "soundsetup/sound_list_provisioning.h"

// m_list is built from the members, since root has been moved from; they must stay declared before
// it.
CSoundSetupRun::CSoundSetupRun(std::string root, CRunReport& report)
    : m_root(std::move(root)), m_report(report), m_list(m_root, m_installation, m_report) {}

CRunReport& CSoundSetupRun::Untold() {
  static CRunReport untold;
  return untold;
}

// Without a root every path would be the working folder's: some other installation's files.

void CSoundSetupRun::ProvisionSoundList() {
  if (!m_root.empty()) ::ProvisionSoundList(m_root, m_installation, m_report);
}

void CSoundSetupRun::RegisterEveryAircraft() {
  if (m_root.empty()) return;
  ScanAircraftFolders(
      m_root, [this](const std::string& folderPath) { RegisterAircraftSounds(folderPath); });
}

void CSoundSetupRun::RegisterAircraftSounds(const std::string& folderPath) {
  // Without the ::, the name would find this method instead of the free function.
  if (!m_root.empty()) ::RegisterAircraftSounds(folderPath, m_list);
}

int CSoundSetupRun::Finish() {
  // The list is finished at most once; later calls, Commit's included, return the kept result.
  if (!m_finished && !m_root.empty()) m_finishResult = m_list.Finish();
  m_finished = true;
  return m_finishResult;
}

int CSoundSetupRun::Commit() {
  const int finished = Finish();
  if (m_root.empty()) return finished;
  // Runs even when Finish gave 0, but the result then stays 0.
  const bool committed = m_installation.Commit(m_list.Path(), m_report);
  return finished == 1 && committed ? 1 : 0;
}
