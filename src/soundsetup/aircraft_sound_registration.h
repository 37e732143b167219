#pragma once

#include <string>

class CSoundListRun;
struct AircraftFilesRead;

// Registers the engine and afterburner sound of the aircraft in folderPath (a full folder path
// ending with a backslash) in the sound list of soundList's run: a sound not yet listed gets the
// next numbered entry, and every present sound its ten default playback parameters. The list is
// saved when the run finishes, and only when it was read completely. An aircraft that names no
// readable data file is left alone; an empty data file inside the aircraft folder is deleted at
// once, and a missing aircraft settings file is created empty at once, both through the run's
// changes and told to its report.
void RegisterAircraftSounds(const std::string& folderPath, CSoundListRun& soundList);

// The same from what reading the aircraft's two files gave (ReadAircraftFiles), when that is what
// the registration would read now: the reading is complete, and neither file is the list holding
// registrations that are not saved yet. False, with nothing done, otherwise.
bool RegisterReadAircraft(const std::string& folderPath, const AircraftFilesRead& read,
                          CSoundListRun& soundList);

// The same for one aircraft alone, in the sound list flight\soundlist.ini under root (the
// installation root, ending with a backslash), which is saved before the call returns. An empty
// root (the installation is not known) does nothing.
void RegisterAircraftSounds(const std::string& root, const std::string& folderPath);
