#pragma once

#include <string>

// True when root (an installation root, ending with a backslash) holds a flight folder or an
// Objects\Aircraft folder: the folders that a run works in. A root with neither is no game
// installation, and a run there would find nothing to do.
bool HoldsGameFolders(const std::string& root);
