#include "soundsetup/aircraft_sound_registration.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "paths/path_text.h"
#include "platform/code_page.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "settings/settings_document.h"
#include "settings/settings_file.h"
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

}  // namespace

void RegisterAircraftSounds(const std::string& root, const std::string& folderPath) {
  CSoundListRun soundList(root);
  RegisterAircraftSounds(folderPath, soundList);
  soundList.Finish();
}

void RegisterAircraftSounds(const std::string& folderPath, CSoundListRun& soundList) {
  // Without a root the sound list would be the working folder's: some other installation's.
  if (soundList.Path().empty()) return;
  CSettingsDocument document;

  // The aircraft's settings file, named after its folder, names the aircraft's data file. A
  // missing one is created empty by the load and names nothing. Either file may be the sound list
  // itself by another path: the run then saves the list first, and the file is read as the saves
  // for the aircraft before would have left it.
  const std::string folderName = FolderName(folderPath);
  const std::string settingsPath = folderPath + folderName + ".ini";
  const RunMode& mode = soundList.Mode();
  if (mode.report != nullptr || mode.preview) {
    // Whether the load is to create it: reported, and in a preview the empty file names nothing.
    CFileFind finder;
    if (!finder.FindFile(settingsPath)) {
      if (mode.preview) {
        if (mode.report != nullptr) mode.report->FileCreated(settingsPath);
        return;
      }
      CFile created;
      if (created.Open(settingsPath, CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate |
                                         CFile::shareDenyNone)) {
        if (mode.report != nullptr) mode.report->FileCreated(settingsPath);
      } else if (mode.report != nullptr) {
        mode.report->Failed(settingsPath, "could not create", "its folder cannot be written");
      }
    }
  }
  SettingsFileLoad loaded;
  document.Load(settingsPath, loaded);
  if (soundList.IsList(loaded.identity) && soundList.SaveEarly()) {
    document.Clear();
    document.Load(settingsPath);
  }
  const std::string dataFileName(document.GetValue("AircraftData", "AircraftDataFile", kAbsent));
  if (dataFileName == kAbsent) return;

  // The data file is opened alone, to learn whether it is empty, and a file that is not is read
  // through that same open. One that is missing, or that the system lists but that cannot be
  // opened (a folder of that name, a file without permission or held by another program), leaves
  // the aircraft alone: so whether a search would find an entry of that name needs no asking of
  // its own.
  const std::string dataFilePath = folderPath + dataFileName;
  constexpr unsigned kOpenAlone = CFile::modeRead | CFile::shareExclusive;
  CFile dataFile;
  if (!dataFile.Open(dataFilePath, kOpenAlone)) return;
  bool dataFileIsList = soundList.IsList(dataFile.GetIdentity());
  if (dataFileIsList) {
    dataFile.Close();
    soundList.SaveEarly();
    if (!dataFile.Open(dataFilePath, kOpenAlone)) return;
    // The save put a new file in the list's place: a hard link keeps the old one, which is then
    // the list no more.
    dataFileIsList = soundList.IsList(dataFile.GetIdentity());
  }
  const std::int64_t length = dataFile.GetLengthWhenOpened();
  if (length < 0) return;
  if (length == 0) {
    dataFile.Close();
    // An empty data file is deleted; but a name that leads out of the aircraft folder never
    // makes the tool delete a file elsewhere.
    if (!StaysInsideFolder(dataFileName)) return;
    if (mode.preview) {
      if (mode.report != nullptr) mode.report->FileDeleted(dataFilePath);
    } else if (platform::RemoveFile(dataFilePath)) {
      if (mode.report != nullptr) mode.report->FileDeleted(dataFilePath);
      if (dataFileIsList) soundList.ListDeleted();
    } else if (mode.report != nullptr) {
      mode.report->Failed(dataFilePath, "could not delete", "it is read-only or held open");
    }
    return;
  }

  document.Clear();
  document.Load(dataFile, dataFilePath);
  // Copied out: the run keeps them in its journal, beyond this document.
  soundList.Register({std::string(document.GetValue("Sound", "EngineSoundName", kAbsent)),
                      std::string(document.GetValue("Sound", "AfterburnerSoundName", kAbsent))});
}
