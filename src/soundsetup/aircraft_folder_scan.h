#pragma once

#include <functional>
#include <string>

// Phase 2 of a run: lists the game's aircraft folders under root (the installation root, ending
// with a backslash) and hands each one to registerAircraft as a full folder path ending with one
// backslash, one after the other in the order in which the system lists them: every subfolder of
// Objects\Aircraft\, hidden ones and names with dots included, never "." or "..", never a file,
// never anything deeper. Finds nothing when the folder is missing, its search text would not fit
// in 259 bytes, or root is empty (the installation is not known).
void ScanAircraftFolders(const std::string& root,
                         const std::function<void(const std::string&)>& registerAircraft);
