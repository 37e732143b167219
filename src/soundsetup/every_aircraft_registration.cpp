#include "soundsetup/every_aircraft_registration.h"

#include <cstddef>
#include <new>
#include <optional>
#include <vector>

#include "soundsetup/aircraft_files.h"
#include "soundsetup/aircraft_folder_scan.h"
#include "soundsetup/aircraft_read_ahead.h"
#include "soundsetup/aircraft_sound_registration.h"
#include "soundsetup/sound_list_run.h"

namespace {

// The run's changes, made with the readers held back (where a Hold holds them); a deleted file or
// a written list is a change that readings begun before do not see. The list is loaded while the
// readers read on: where they are held, a list that a reader held open as an aircraft's file is
// loaded again once they are.
class HeldChanges final : public CFileChanges {
 public:
  HeldChanges(CFileChanges& changes, AircraftReadAhead& readAhead)
      : m_changes(changes), m_readAhead(readAhead) {}

  int RestoreList(CCatalogArchive& archive, const std::string& folder) override {
    const AircraftReadAhead::Hold hold(m_readAhead);
    const int result = m_changes.RestoreList(archive, folder);
    m_readAhead.Changed();
    return result;
  }
  int LoadList(CSettingsDocument& list, const std::string& path,
               SettingsFileLoad& loaded) override {
    const int result = m_changes.LoadList(list, path, loaded);
    if (result == 1 || loaded.identity || !m_readAhead.HoldsReaders()) return result;
    const AircraftReadAhead::Hold hold(m_readAhead);
    list.Clear();
    loaded = SettingsFileLoad();
    return m_changes.LoadList(list, path, loaded);
  }
  bool ListHolds(const std::string& path, const SettingsFileContent& content) override {
    const AircraftReadAhead::Hold hold(m_readAhead);
    return m_changes.ListHolds(path, content);
  }
  int SaveList(const CSettingsDocument& list, const std::string& path,
               SettingsFileLoad& saved) override {
    const AircraftReadAhead::Hold hold(m_readAhead);
    const int result = m_changes.SaveList(list, path, saved);
    m_readAhead.Changed();
    return result;
  }
  bool CreateEmptyFile(const std::string& path) override {
    // A reading that found no file there is incomplete anyway.
    const AircraftReadAhead::Hold hold(m_readAhead);
    return m_changes.CreateEmptyFile(path);
  }
  bool RemoveFile(const std::string& path) override {
    const AircraftReadAhead::Hold hold(m_readAhead);
    const bool removed = m_changes.RemoveFile(path);
    m_readAhead.Changed();
    return removed;
  }

 private:
  CFileChanges& m_changes;
  AircraftReadAhead& m_readAhead;
};

}  // namespace

int RegisterEveryAircraft(const std::string& root, const RunMode& mode) {
  std::vector<std::string> folders;
  ScanAircraftFolders(root,
                      [&folders](const std::string& folderPath) { folders.push_back(folderPath); });
  AircraftReadAhead readAhead(folders);
  HeldChanges changes(mode.changes, readAhead);
  CSoundListRun soundList(root, RunMode{changes, mode.report});
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // An aircraft whose files need more memory than is left is left alone; the next ones are
    // still registered.
    try {
      std::optional<AircraftFilesRead> read = readAhead.Take(i);
      // A reading made stale by a change is made again, here, now.
      if (!read) read = ReadAircraftFiles(folders[i]);
      if (RegisterReadAircraft(folders[i], *read, soundList)) continue;
      // Anything but reading is done as for one aircraft alone, the readers held back.
      const AircraftReadAhead::Hold hold(readAhead);
      RegisterAircraftSounds(folders[i], soundList);
    } catch (const std::bad_alloc&) {
    }
  }
  return soundList.Finish();
}
