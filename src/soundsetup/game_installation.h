#pragma once

#include <string>
#include <string_view>

// The game's files and names that the run works with, each spelled once. Paths are relative to
// the installation root (a full folder path ending with a backslash).

// The game's 3D sound list, and the section of it that holds its numbered entries.
inline constexpr std::string_view kSoundListFile = "flight\\soundlist.ini";
inline constexpr std::string_view kSoundList = "SoundList";
// The game's catalog, its member that holds the stock sound list, and the name the catalog gives
// that member when it writes it out into the flight folder.
inline constexpr std::string_view kCatalogFile = "flight\\flightdata.cat";
inline constexpr char kCatalogListMember[] = "soundlist.ini";
inline constexpr std::string_view kRestoredListFile = "flight\\SOUNDLIST.INI";
// The folder that holds a folder for each installed aircraft.
inline constexpr std::string_view kAircraftFolder = "Objects\\Aircraft";

// The default of every lookup of the sound setup: a missing section, a missing key and a stored
// "error" all mean that the value is absent.
inline constexpr std::string_view kAbsent = "error";

// The path of a file of the game under root.
inline std::string GamePath(const std::string& root, std::string_view file) {
  return root + std::string(file);
}

// True when root holds a flight folder or an Objects\Aircraft folder: the folders that a run works
// in. A root with neither is no game installation, and a run there would find nothing to do.
bool HoldsGameFolders(const std::string& root);
