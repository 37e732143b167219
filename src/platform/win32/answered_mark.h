#pragma once

#include <string_view>

namespace platform {

// The mark with which a run hands itself on to its copy with the system's full rights, once the
// player answered Yes: the copy's whole command line after its name. Only the program writes it.
inline constexpr char kAnsweredMark[] = "/soundsetup-answered-yes";

// True when commandLine, the words after the program's name (as WinMain takes them), is the mark
// and nothing else, blanks around it aside. Any other command line is none of the program's: the
// question is asked.
bool IsAnsweredMark(std::string_view commandLine);

}  // namespace platform
