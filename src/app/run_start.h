#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

// The program's exit codes.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // a scripted run that could not make a change it meant to
inline constexpr int kExitUsage = 2;   // a command line that the program does not take

// Acts on the program's words before a run. The help and the version go to standard output; a
// usage error (a fault of the words, or a DIR that is no folder) goes to standard error as one
// line, "<program>: " and what is wrong, then the line "Try '<program> --help'.". A DIR that is a
// folder becomes the installation root (GetInstallRoot). program is the program's name as the
// player started it. True when the run goes on, with options and exitCode kExitDone; false when the
// program ends now, with exitCode. No file of the game is read or written: only DIR is looked up.
bool StartFromCommandLine(const std::vector<std::string>& arguments, const std::string& program,
                          RunOptions& options, int& exitCode);
