#pragma once

#include <string>

// The reference that the run is held against: every aircraft registered on its own, the sound list
// loaded, changed and saved for each in turn, step by step with the document's own operations, as
// the game's setup tool always did it. Written apart from the run on purpose: it shares no code
// with the run's registration, so that a fault there cannot hide in both.
//
// root: the installation root, ending with a backslash.
void SavePerAircraft(const std::string& root);
