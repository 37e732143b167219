#pragma once

#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/file_identity.h"

// The two files of an aircraft as the registration reads them: the settings file, named after the
// aircraft's folder, which names the data file, and the data file, which names the sounds.

// The settings file is read as other programs may hold it open; the data file is opened alone.
inline constexpr unsigned kOpenSettingsFile = CFile::modeRead | CFile::shareDenyNone;
inline constexpr unsigned kOpenDataFile = CFile::modeRead | CFile::shareExclusive;

// The path of the settings file of the aircraft in folderPath (a full folder path ending with a
// backslash): the folder's own name with ".ini", inside it.
std::string SettingsFilePath(const std::string& folderPath);

// The name of the data file that the open settingsFile gives, as a load and GetValue give it: the
// sentinel "error" when it names none. The file is closed when it returns.
std::string DataFileNameIn(CFile& settingsFile);

// The engine and afterburner sound that the open dataFile gives, as a load and GetValue give them:
// none for a missing key. The file is closed when it returns.
struct DataFileSounds {
  std::optional<std::string> engine;
  std::optional<std::string> afterburner;
};
DataFileSounds SoundsIn(CFile& dataFile);

// What the two files of an aircraft gave when they were read and nothing else was done: neither
// file was missing, refused or held by another program, and the data file was not empty. Anything
// else takes the run's own steps (it creates, deletes or reports), and the reading is incomplete.
struct AircraftFilesRead {
  bool complete = false;
  std::string dataFileName;  // "error" when the settings file names none
  DataFileSounds sounds;     // when a data file is named
  // The files read: either may be the sound list by another path.
  std::optional<platform::FileIdentity> settingsFile;
  std::optional<platform::FileIdentity> dataFile;
};

// Reads the two files of the aircraft in folderPath, opening each as the registration does, and
// changes nothing. Safe to call from several threads at once.
AircraftFilesRead ReadAircraftFiles(const std::string& folderPath);
