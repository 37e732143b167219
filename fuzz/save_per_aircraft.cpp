#include "save_per_aircraft.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/file_ops.h"
#include "settings/settings_document.h"
#include "soundsetup/aircraft_folder_scan.h"
#include "soundsetup/sound_defaults.h"

namespace {

constexpr std::string_view kAbsent = "error";

std::string Key(std::size_t index) {
  char key[32];
  std::snprintf(key, sizeof key, "SoundFile%03zu", index);
  return key;
}

// A sound counts when its data file names it: not the sentinel, not empty, and no ']' (which
// would make its section header read back as another sound's).
bool Present(const std::string& sound) {
  return sound != kAbsent && !sound.empty() && sound.find(']') == std::string::npos;
}

// No rooted name, no drive, no ".." element: an empty data file elsewhere is never deleted.
bool Inside(const std::string& name) {
  if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos) {
    return false;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find_first_of("\\/", start);
    if (name.substr(start, end == std::string::npos ? end : end - start) == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// The last element of a folder path that ends with a backslash (the names of the reference's
// installations are ASCII).
std::string LastElement(const std::string& folderPath) {
  const std::string path = folderPath.substr(0, folderPath.size() - 1);
  return path.substr(path.find_last_of('\\') + 1);
}

void RegisterAlone(const std::string& root, const std::string& folderPath) {
  CSettingsDocument document;
  document.Load(folderPath + LastElement(folderPath) + ".ini");
  const std::string dataName(document.GetValue("AircraftData", "AircraftDataFile", kAbsent));
  if (dataName == kAbsent) return;
  const std::string dataPath = folderPath + dataName;
  CFile data;
  if (!data.Open(dataPath, CFile::modeRead | CFile::shareExclusive)) return;
  const std::int64_t length = data.GetLength();
  data.Close();
  if (length < 0) return;
  if (length == 0) {
    if (Inside(dataName)) platform::RemoveFile(dataPath);
    return;
  }
  document.Clear();
  document.Load(dataPath);
  const std::string engine(document.GetValue("Sound", "EngineSoundName", kAbsent));
  const std::string afterburner(document.GetValue("Sound", "AfterburnerSoundName", kAbsent));

  document.Clear();
  // A list that does not read to its end, or cannot be opened, is left as it is.
  if (document.Load(root + "flight\\soundlist.ini") != 1) return;
  std::size_t end = 1;
  bool engineListed = false;
  bool afterburnerListed = false;
  for (;; ++end) {
    const std::string_view value = document.GetValue("SoundList", Key(end), kAbsent);
    if (value == kAbsent) break;
    engineListed = engineListed || value == engine;
    afterburnerListed = afterburnerListed || value == afterburner;
  }
  bool engineAppended = false;
  if (Present(engine)) {
    if (!engineListed) {
      document.SetValue("SoundList", Key(end), engine);
      engineAppended = true;
    }
    WriteSoundDefaults(document, engine);
  }
  if (Present(afterburner)) {
    if (!afterburnerListed) {
      // Never over an entry stored past a gap in the numbering.
      std::size_t index = engineAppended ? end + 1 : end;
      while (document.GetValue("SoundList", Key(index), kAbsent) != kAbsent) ++index;
      document.SetValue("SoundList", Key(index), afterburner);
    }
    WriteSoundDefaults(document, afterburner);
  }
  document.Save();
}

}  // namespace

void SavePerAircraft(const std::string& root) {
  ScanAircraftFolders(root,
                      [&root](const std::string& folderPath) { RegisterAlone(root, folderPath); });
}
