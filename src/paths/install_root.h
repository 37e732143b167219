#pragma once

#include <string>

// Puts the installation root into root: the folder of the running executable, in long form, ending
// with a backslash. Asks the system again on every call.
void GetInstallRoot(std::string& root);
