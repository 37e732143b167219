#pragma once

#include <string>

class CSoundListRun;

// Registers the engine and afterburner sound of the aircraft in folderPath (a full folder path
// ending with a backslash) in the sound list of soundList's run: a sound not yet listed gets the
// next numbered entry, and every present sound its ten default playback parameters. The aircraft's
// files are read from the installation as the run leaves it, and every change goes there: a
// missing aircraft settings file is made empty; an empty data file inside the aircraft folder is
// deleted. An aircraft that names no readable data file is left alone. What the aircraft gave is
// told to the run's report.
void RegisterAircraftSounds(const std::string& folderPath, CSoundListRun& soundList);
