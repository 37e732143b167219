#pragma once

#include <string>

struct RunMode;

// Phase 2 of a run: registers the sounds of every aircraft folder under root (the installation
// root, ending with a backslash) in the order the folders are listed (ScanAircraftFolders), into
// one load of the sound list flight\soundlist.ini, which is saved once, after the last
// (CSoundListRun). The files end exactly as RegisterAircraftSounds for each folder in turn leaves
// them; the aircraft's files are read ahead, several at once. What CSoundListRun::Finish returns;
// nothing is done when root is empty.
int RegisterEveryAircraft(const std::string& root, const RunMode& mode);
