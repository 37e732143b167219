#pragma once

#include <string>

#include "soundsetup/sound_list_run.h"

// Phase 1 of a run: restores flight\soundlist.ini under root (the installation root, ending with
// a backslash) from the game's catalog flight\flightdata.cat when no entry of that name exists,
// through mode's changes, and tells mode's report. A present sound list, whatever it holds, is
// never replaced. An empty root (the installation is not known) does nothing.
void ProvisionSoundList(const std::string& root, const RunMode& mode = RunMode::Player());
