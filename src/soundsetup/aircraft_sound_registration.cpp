#include "soundsetup/aircraft_sound_registration.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/file_find.h"
#include "soundsetup/aircraft_files.h"
#include "soundsetup/listed_sounds.h"
#include "soundsetup/sound_list_run.h"

namespace {

// True when a data file name, appended to the aircraft folder, names a file inside that folder:
// not rooted, no drive (nor a stream of a file), and no ".." element that climbs out.
bool StaysInsideFolder(std::string_view name) {
  if (name.empty() || name.front() == '\\' || name.front() == '/') return false;
  if (name.find(':') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view element = name.substr(start, end - start);
    if (element == "..") return false;
    start = end + 1;
  }
  return true;
}

using Outcome = AircraftAccount::Outcome;

// Registers the sounds that the data file gave and tells the aircraft's account.
void RegisterSounds(AircraftAccount& account, DataFileSounds sounds, CSoundListRun& soundList) {
  account.engine = sounds.engine.value_or(std::string(kAbsent));
  account.afterburner = sounds.afterburner.value_or(std::string(kAbsent));
  const RegisteredSounds fates = soundList.Register({account.engine, account.afterburner});
  // A stored "error" is the sentinel; a missing key is absent.
  const auto refine = [](SoundFate fate, const std::optional<std::string>& stored) {
    return fate == SoundFate::kNone && stored == kAbsent ? SoundFate::kSentinel : fate;
  };
  account.engineFate = refine(fates.engine, sounds.engine);
  account.afterburnerFate = refine(fates.afterburner, sounds.afterburner);
  account.outcome = Outcome::kSounds;
  soundList.Mode().report.AircraftGave(account);
}

}  // namespace

void RegisterAircraftSounds(const std::string& root, const std::string& folderPath) {
  CSoundListRun soundList(root);
  RegisterAircraftSounds(folderPath, soundList);
  soundList.Finish();
}

void RegisterAircraftSounds(const std::string& folderPath, CSoundListRun& soundList) {
  // Without a root the sound list would be the working folder's: some other installation's.
  if (soundList.Path().empty()) return;
  const RunMode& mode = soundList.Mode();
  AircraftAccount account;
  account.folderPath = folderPath;
  const auto tell = [&](AircraftAccount::Outcome outcome) {
    account.outcome = outcome;
    mode.report.AircraftGave(account);
  };

  // The aircraft's settings file, named after its folder, names the aircraft's data file. A
  // missing one is created empty, as its load would, and names nothing. Either file may be the
  // sound list itself by another path: the run then opens it as the saves for the aircraft
  // before would have left it.
  const std::string settingsPath = SettingsFilePath(folderPath);
  CFile settingsFile;
  if (!soundList.OpenAircraftFile(settingsFile, settingsPath, kOpenSettingsFile)) {
    CFileFind finder;
    if (finder.FindFile(settingsPath)) return tell(Outcome::kSettingsFileUnreadable);
    if (!mode.changes.CreateEmptyFile(settingsPath)) {
      mode.report.Failed(settingsPath, "could not create", "its folder cannot be written");
      return tell(Outcome::kSettingsFileNotCreated);
    }
    mode.report.FileCreated(settingsPath);
    return tell(Outcome::kSettingsFileCreated);
  }
  // The two small files are looked up, not loaded: the same values as a load and GetValue give.
  const std::string dataFileName = DataFileNameIn(settingsFile);
  if (dataFileName == kAbsent) return tell(Outcome::kNoDataFileNamed);

  // The data file is opened alone, to learn whether it is empty, and a file that is not is read
  // through that same open. One that is missing, or that the system lists but that cannot be
  // opened (a folder of that name, a file without permission or held by another program), leaves
  // the aircraft alone.
  const std::string dataFilePath = folderPath + dataFileName;
  account.dataFilePath = dataFilePath;
  CFile dataFile;
  if (!soundList.OpenAircraftFile(dataFile, dataFilePath, kOpenDataFile)) {
    CFileFind finder;
    return tell(finder.FindFile(dataFilePath) ? Outcome::kDataFileUnreadable
                                              : Outcome::kDataFileMissing);
  }
  const std::int64_t length = dataFile.GetLengthWhenOpened();
  if (length < 0) return tell(Outcome::kDataFileUnreadable);
  if (length == 0) {
    const std::optional<platform::FileIdentity> identity = dataFile.GetIdentity();
    dataFile.Close();
    // An empty data file is deleted; but a name that leads out of the aircraft folder never
    // makes the tool delete a file elsewhere.
    if (!StaysInsideFolder(dataFileName)) return tell(Outcome::kDataFileEmptyOutside);
    return tell(soundList.RemoveEmptyDataFile(dataFilePath, identity)
                    ? Outcome::kDataFileDeleted
                    : Outcome::kDataFileNotDeleted);
  }

  RegisterSounds(account, SoundsIn(dataFile), soundList);
}

bool RegisterReadAircraft(const std::string& folderPath, const AircraftFilesRead& read,
                          CSoundListRun& soundList) {
  // A file that is the list holding registrations not yet saved would not read as the run has it.
  if (!read.complete || soundList.Path().empty() || soundList.HoldsUnsavedOf(read.settingsFile) ||
      soundList.HoldsUnsavedOf(read.dataFile)) {
    return false;
  }
  AircraftAccount account;
  account.folderPath = folderPath;
  if (read.dataFileName == kAbsent) {
    account.outcome = Outcome::kNoDataFileNamed;
    soundList.Mode().report.AircraftGave(account);
    return true;
  }
  account.dataFilePath = folderPath + read.dataFileName;
  RegisterSounds(account, read.sounds, soundList);
  return true;
}
