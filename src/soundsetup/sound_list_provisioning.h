#pragma once

#include <string>

class CRunReport;
class CStagedInstallation;

// Phase 1 of a run: restores flight\soundlist.ini under root (the installation root, ending with
// a backslash) from the game's catalog flight\flightdata.cat when no entry of that name exists, in
// installation, and tells report. A present sound list, whatever it holds, is never replaced.
void ProvisionSoundList(const std::string& root, CStagedInstallation& installation,
                        CRunReport& report);
