#include "soundsetup/aircraft_files.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "paths/path_text.h"
#include "platform/code_page.h"
#include "settings/settings_lookup.h"
#include "soundsetup/listed_sounds.h"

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

}  // namespace

std::string SettingsFilePath(const std::string& folderPath) {
  return folderPath + FolderName(folderPath) + ".ini";
}

std::string DataFileNameIn(CFile& settingsFile) {
  std::optional<std::string> name;
  const std::string_view key[] = {"AircraftDataFile"};
  LookUpSettings(settingsFile, {"AircraftData", key}, {&name, 1});
  return name.value_or(std::string(kAbsent));
}

DataFileSounds SoundsIn(CFile& dataFile) {
  std::optional<std::string> sounds[2];
  const std::string_view keys[] = {"EngineSoundName", "AfterburnerSoundName"};
  LookUpSettings(dataFile, {"Sound", keys}, sounds);
  return {std::move(sounds[0]), std::move(sounds[1])};
}

AircraftFilesRead ReadAircraftFiles(const std::string& folderPath) {
  AircraftFilesRead read;
  CFile settingsFile;
  if (!settingsFile.Open(SettingsFilePath(folderPath), kOpenSettingsFile)) return read;
  read.settingsFile = settingsFile.GetIdentity();
  read.dataFileName = DataFileNameIn(settingsFile);
  if (read.dataFileName == kAbsent) {
    read.complete = true;
    return read;
  }
  CFile dataFile;
  if (!dataFile.Open(folderPath + read.dataFileName, kOpenDataFile)) return read;
  if (dataFile.GetLengthWhenOpened() <= 0) return read;
  read.dataFile = dataFile.GetIdentity();
  read.sounds = SoundsIn(dataFile);
  read.complete = true;
  return read;
}
