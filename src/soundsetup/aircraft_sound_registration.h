#pragma once

#include <string>

class CSettingsDocument;

// Registers the engine and afterburner sound of the aircraft in folderPath (a full folder path
// ending with a backslash) in the sound list flight\soundlist.ini under root (the installation
// root, ending with a backslash): a sound not yet listed gets the next numbered entry, and every
// present sound its ten default playback parameters. The list is saved before the call returns,
// and only when it was read completely. An aircraft that names no readable data file is left
// alone; an empty data file inside the aircraft folder is deleted. An empty root (the installation
// is not known) does nothing. Reports nothing.
void RegisterAircraftSounds(const std::string& root, const std::string& folderPath);

// The same, with soundList as the document of the sound list: the one that the registration of
// the aircraft before left, which is used again without reading it anew when the file still holds
// exactly its written form (a fresh document is loaded from the file otherwise). The result is
// what a fresh load each time gives.
void RegisterAircraftSounds(const std::string& root, const std::string& folderPath,
                            CSettingsDocument& soundList);
