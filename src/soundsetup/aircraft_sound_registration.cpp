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
#include "soundsetup/sound_defaults.h"

namespace {

// The default of every lookup: a missing section, a missing key and a stored "error" all mean
// that the value is absent.
constexpr std::string_view kAbsent = "error";
constexpr std::string_view kSoundList = "SoundList";

// A sound is present when its data file names it: neither the sentinel nor empty. A name that
// holds ']' cannot head a section of the sound list: written, its section would read back as the
// section of the name before the ']' and replace that sound's values, so it counts as absent.
bool IsPresent(std::string_view soundName) {
  return soundName != kAbsent && !soundName.empty() &&
         soundName.find(']') == std::string_view::npos;
}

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
  KeptSoundList soundList;
  RegisterAircraftSounds(root, folderPath, soundList);
}

void RegisterAircraftSounds(const std::string& root, const std::string& folderPath,
                            KeptSoundList& keptList) {
  // Without a root the sound list would be the working folder's: some other installation's.
  if (root.empty()) return;
  CSettingsDocument document;

  // The aircraft's settings file, named after its folder, names the aircraft's data file. A
  // missing one is created empty by the load and names nothing.
  const std::string folderName = FolderName(folderPath);
  document.Load(folderPath + folderName + ".ini");
  const std::string dataFileName(document.GetValue("AircraftData", "AircraftDataFile", kAbsent));
  if (dataFileName == kAbsent) return;

  // The data file is opened alone for a moment only to learn whether it is empty. One that the
  // system lists but that cannot be opened (a folder of that name, a file without permission or
  // held by another program) leaves the aircraft alone.
  const std::string dataFilePath = folderPath + dataFileName;
  {
    CFileFind finder;
    if (!finder.FindFile(dataFilePath)) return;
  }
  std::int64_t length = -1;
  {
    CFile dataFile;
    if (!dataFile.Open(dataFilePath, CFile::modeRead | CFile::shareExclusive)) return;
    length = dataFile.GetLength();
  }
  if (length < 0) return;
  if (length == 0) {
    // An empty data file is deleted; but a name that leads out of the aircraft folder never
    // makes the tool delete a file elsewhere.
    if (StaysInsideFolder(dataFileName)) platform::RemoveFile(dataFilePath);
    return;
  }

  document.Clear();
  document.Load(dataFilePath);
  const std::string engine(document.GetValue("Sound", "EngineSoundName", kAbsent));
  const std::string afterburner(document.GetValue("Sound", "AfterburnerSoundName", kAbsent));
  const bool enginePresent = IsPresent(engine);
  const bool afterburnerPresent = IsPresent(afterburner);

  // The sound list is rewritten only when it was read completely: a list that could not be
  // opened or created, or whose reading stopped part-way, would lose the player's entries (or
  // land in the data file loaded before). It then stays as it is and this aircraft is skipped.
  document.Clear();
  CSettingsDocument& soundList = keptList.document;
  if (soundList.Reload(root + "flight\\soundlist.ini") != 1) return;

  // The list ends before the first index that holds nothing. Sound names compare byte for
  // byte: a name that differs from a listed one in letter case is listed again.
  ListedSounds& listed = keptList.listed;
  listed.Read(soundList);
  const std::size_t listEnd = listed.End();

  bool engineAppended = false;
  if (enginePresent) {
    if (!listed.Lists(engine)) {
      soundList.SetValue(kSoundList, SoundListKey(listEnd), engine);
      engineAppended = true;
    }
    WriteSoundDefaults(soundList, engine);
  }
  if (afterburnerPresent) {
    if (!listed.Lists(afterburner)) {
      // An entry that the player stored past a gap in the numbering is never overwritten: the
      // afterburner then takes the next index that holds nothing.
      std::size_t index = engineAppended ? listEnd + 1 : listEnd;
      while (soundList.GetValue(kSoundList, SoundListKey(index), kAbsent) != kAbsent) ++index;
      soundList.SetValue(kSoundList, SoundListKey(index), afterburner);
    }
    WriteSoundDefaults(soundList, afterburner);
  }
  // The sounds were appended at the list's end or past it, and the defaults are no numbered
  // entries: what was read of the list still holds.
  listed.Keep();

  // Also when nothing changed: the list is then written back in the tool's own form, unless the
  // file holds exactly that already.
  soundList.Save();
}
