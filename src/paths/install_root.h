#pragma once

#include <string>

// Puts the installation root into root: the folder of the running executable, in long form, ending
// with a backslash. Asks the system again on every call. The empty text when the system cannot
// tell the executable's path: the installation is then not known.
void GetInstallRoot(std::string& root);
