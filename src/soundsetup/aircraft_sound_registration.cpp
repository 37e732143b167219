#include "soundsetup/aircraft_sound_registration.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "paths/path_text.h"
#include "platform/code_page.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "settings/settings_lookup.h"
#include "soundsetup/listed_sounds.h"
#include "soundsetup/sound_list_run.h"

namespace {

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
    const std::string_view element = name.substr(start, end - start);
    if (element == "..") return false;
    start = end + 1;
  }
  return true;
}

// The settings file is read as other programs may hold it open; the data file is opened alone.
constexpr unsigned kOpenShared = CFile::modeRead | CFile::shareDenyNone;
constexpr unsigned kOpenAlone = CFile::modeRead | CFile::shareExclusive;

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
  using Outcome = AircraftAccount::Outcome;

  // The aircraft's settings file, named after its folder, names the aircraft's data file. A
  // missing one is created empty, as its load would, and names nothing. Either file may be the
  // sound list itself by another path: the run then opens it as the saves for the aircraft
  // before would have left it.
  const std::string folderName = FolderName(folderPath);
  const std::string settingsPath = folderPath + folderName + ".ini";
  CFile settingsFile;
  if (!soundList.OpenAircraftFile(settingsFile, settingsPath, kOpenShared)) {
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
  std::optional<std::string> dataFileValue;
  const std::string_view dataFileKey[] = {"AircraftDataFile"};
  LookUpSettings(settingsFile, {"AircraftData", dataFileKey}, {&dataFileValue, 1});
  const std::string dataFileName = dataFileValue.value_or(std::string(kAbsent));
  if (dataFileName == kAbsent) return tell(Outcome::kNoDataFileNamed);

  // The data file is opened alone, to learn whether it is empty, and a file that is not is read
  // through that same open. One that is missing, or that the system lists but that cannot be
  // opened (a folder of that name, a file without permission or held by another program), leaves
  // the aircraft alone.
  const std::string dataFilePath = folderPath + dataFileName;
  account.dataFilePath = dataFilePath;
  CFile dataFile;
  if (!soundList.OpenAircraftFile(dataFile, dataFilePath, kOpenAlone)) {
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

  std::optional<std::string> sounds[2];
  const std::string_view soundKeys[] = {"EngineSoundName", "AfterburnerSoundName"};
  LookUpSettings(dataFile, {"Sound", soundKeys}, sounds);
  account.engine = sounds[0].value_or(std::string(kAbsent));
  account.afterburner = sounds[1].value_or(std::string(kAbsent));
  const RegisteredSounds fates = soundList.Register({account.engine, account.afterburner});
  // A stored "error" is the sentinel; a missing key is absent.
  const auto refine = [](SoundFate fate, const std::optional<std::string>& stored) {
    return fate == SoundFate::kNone && stored == kAbsent ? SoundFate::kSentinel : fate;
  };
  account.engineFate = refine(fates.engine, sounds[0]);
  account.afterburnerFate = refine(fates.afterburner, sounds[1]);
  tell(Outcome::kSounds);
}
