#pragma once

#include <string>

#include "settings/settings_document.h"
#include "soundsetup/listed_sounds.h"

// Registers the engine and afterburner sound of the aircraft in folderPath (a full folder path
// ending with a backslash) in the sound list flight\soundlist.ini under root (the installation
// root, ending with a backslash): a sound not yet listed gets the next numbered entry, and every
// present sound its ten default playback parameters. The list is saved before the call returns,
// and only when it was read completely. An aircraft that names no readable data file is left
// alone; an empty data file inside the aircraft folder is deleted. An empty root (the installation
// is not known) does nothing. Reports nothing.
void RegisterAircraftSounds(const std::string& root, const std::string& folderPath);

// The sound list as the registration of one aircraft leaves it for the next: its document, used
// again without reading it anew while the file holds exactly its written form (a fresh document is
// loaded from the file otherwise), and the sounds of its numbered entries as read.
struct KeptSoundList {
  CSettingsDocument document;
  ListedSounds listed;
};

// The same, with the sound list that the registration of the aircraft before left. The result is
// what a fresh load each time gives.
void RegisterAircraftSounds(const std::string& root, const std::string& folderPath,
                            KeptSoundList& soundList);
