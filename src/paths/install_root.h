#pragma once

#include <string>

#include "platform/folder_path.h"

// Puts the installation root into root: the folder chosen by SetInstallRoot, else the folder of
// the running executable, in long form, ending with a backslash. Asks the system again on every
// call. The empty text when no folder was chosen and the system cannot tell the executable's
// path: the installation is then not known.
void GetInstallRoot(std::string& root);

// The installation root for the folder dir that the player named (on the command line; a
// relative dir is taken from the working folder), by the rules of the executable's folder: its
// full path as the system names the executable (on POSIX the real path), in long form, ending
// with a backslash. Anything but kFolder leaves root unchanged.
platform::FolderLookup InstallRootOfFolder(const std::string& dir, std::string& root);

// Makes GetInstallRoot give root from now on, in place of the executable's folder. root is a root
// as InstallRootOfFolder gives it; the empty text goes back to the executable's folder.
void SetInstallRoot(std::string root);
