#pragma once

#include <optional>
#include <string>

#include "soundsetup/run_report.h"

// Phase 1 of a run: restores flight\soundlist.ini under root (the installation root, ending with
// a backslash) from the game's catalog flight\flightdata.cat when no entry of that name exists.
// A present sound list, whatever it holds, is never replaced. An empty root (the installation is
// not known) does nothing. Shows and reports nothing.
void ProvisionSoundList(const std::string& root);

// The same as mode says: reported, or previewed. A preview writes nothing and gives the bytes that
// a restore would write; otherwise none.
std::optional<std::string> ProvisionSoundList(const std::string& root, const RunMode& mode);
