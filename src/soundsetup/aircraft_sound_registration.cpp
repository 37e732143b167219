#include "soundsetup/aircraft_sound_registration.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "paths/path_text.h"
#include "platform/code_page.h"
#include "platform/file.h"
#include "settings/settings_lookup.h"
#include "soundsetup/game_installation.h"
#include "soundsetup/sound_list_run.h"
#include "soundsetup/staged_installation.h"

namespace {

// The settings file is read as other programs may hold it open; the data file is opened alone.
constexpr unsigned kOpenSettingsFile = CFile::modeRead | CFile::shareDenyNone;
constexpr unsigned kOpenDataFile = CFile::modeRead | CFile::shareExclusive;

// The last element of a folder path that ends with a backslash: the tail after the backslash
// before the last one, without its backslashes. Under a double-byte code page a backslash byte
// that ends a double-byte character is part of the name and stays.
std::string FolderName(const std::string& folderPath) {
  std::string tail;
  TailAfterOccurrence(folderPath, CountOccurrences(folderPath, "\\") - 1, "\\", tail);
  std::string name;
  name.reserve(tail.size());
  for (std::size_t i = 0; i < tail.size();) {
    const std::size_t length = platform::CharacterLength(tail, i);
    if (length == 2 || tail[i] != '\\') name.append(tail, i, length);
    i += length;
  }
  return name;
}

// True when a data file name, appended to the aircraft folder, names a file inside that folder:
// not rooted, no drive (nor a stream of a file), and no ".." element that climbs out.
bool StaysInsideFolder(std::string_view name) {
  if (name.empty() || name.front() == '\\' || name.front() == '/') return false;
  if (name.find(':') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// The two small files of an aircraft are looked up, not loaded: the same values as a load and
// GetValue give.

// The data file that a settings file names; none for none.
std::optional<std::string> DataFileNameIn(const SettingsFileBytes& settingsFile) {
  std::optional<std::string> name;
  const std::string_view key[] = {"AircraftDataFile"};
  LookUpSettingsText(settingsFile, {"AircraftData", key}, {&name, 1});
  if (name == kAbsent) name.reset();
  return name;
}

AircraftSounds SoundsIn(const SettingsFileBytes& dataFile) {
  std::optional<std::string> sounds[2];
  const std::string_view keys[] = {"EngineSoundName", "AfterburnerSoundName"};
  LookUpSettingsText(dataFile, {"Sound", keys}, sounds);
  return {std::move(sounds[0]), std::move(sounds[1])};
}

using Found = CStagedInstallation::Found;
using Outcome = AircraftAccount::Outcome;

}  // namespace

void RegisterAircraftSounds(const std::string& folderPath, CSoundListRun& soundList) {
  CStagedInstallation& installation = soundList.Installation();
  CRunReport& report = soundList.Report();
  AircraftAccount account;
  account.folderPath = folderPath;
  const auto tell = [&](Outcome outcome) {
    account.outcome = outcome;
    report.AircraftGave(account);
  };

  // The aircraft's settings file, named after its folder, names the aircraft's data file. A
  // missing one is made empty, as its load would, and names nothing. Either file may be the sound
  // list itself by another path, or a file that an aircraft before changed: it is read as the run
  // left it. Each path is made to its whole size at once: a sum of strings would grow a copy of the
  // first.
  const std::string folderName = FolderName(folderPath);
  std::string settingsPath;
  settingsPath.reserve(folderPath.size() + folderName.size() + 4);
  settingsPath.append(folderPath).append(folderName).append(".ini");
  const CStagedInstallation::FileRead settingsFile =
      installation.Read(settingsPath, kOpenSettingsFile);
  if (settingsFile.found == Found::kUnreadable) return tell(Outcome::kSettingsFileUnreadable);
  if (settingsFile.found == Found::kMissing) {
    if (!installation.Create(settingsPath, std::string())) {
      report.Failed(settingsPath, "could not create", "its folder cannot be written");
      return tell(Outcome::kSettingsFileNotCreated);
    }
    report.FileCreated(settingsPath);
    return tell(Outcome::kSettingsFileCreated);
  }
  const std::optional<std::string> dataFileName = DataFileNameIn(settingsFile.bytes);
  if (!dataFileName) return tell(Outcome::kNoDataFileNamed);

  // The data file is opened alone, to learn whether it is empty, and one that is not is read
  // through that same open. One that is missing, or that the system lists but that cannot be
  // opened (a folder of that name, a file without permission or held by another program), leaves
  // the aircraft alone.
  std::string& dataFilePath = account.dataFilePath;
  dataFilePath.reserve(folderPath.size() + dataFileName->size());
  dataFilePath.append(folderPath).append(*dataFileName);
  const CStagedInstallation::FileRead dataFile = installation.Read(dataFilePath, kOpenDataFile);
  if (dataFile.found == Found::kMissing) return tell(Outcome::kDataFileMissing);
  if (dataFile.found == Found::kUnreadable || dataFile.length < 0) {
    return tell(Outcome::kDataFileUnreadable);
  }
  if (dataFile.length == 0) {
    // An empty data file is deleted; but a name that leads out of the aircraft folder never
    // makes the tool delete a file elsewhere.
    if (!StaysInsideFolder(*dataFileName)) return tell(Outcome::kDataFileEmptyOutside);
    if (!installation.Remove(dataFilePath)) {
      report.Failed(dataFilePath, "could not delete", "it is read-only or held open");
      return tell(Outcome::kDataFileNotDeleted);
    }
    report.FileDeleted(dataFilePath);
    return tell(Outcome::kDataFileDeleted);
  }

  AircraftSounds sounds = SoundsIn(dataFile.bytes);
  const RegisteredSounds fates = soundList.Register(sounds);
  // The account takes the names over: nothing reads them here any more.
  account.engine = std::move(sounds.engine).value_or(std::string());
  account.afterburner = std::move(sounds.afterburner).value_or(std::string());
  account.engineFate = fates.engine;
  account.afterburnerFate = fates.afterburner;
  tell(Outcome::kSounds);
}
