#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/win_app.h"
#include "win32/answered_mark.h"

// The command line is read for one thing only: the mark with which a run hands itself on to its
// copy with the system's full rights. Any other command line is ignored, and so is the
// environment.
int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR commandLine,
                   int /*show*/) {
  return AfxRunApplication({}, platform::IsAnsweredMark(commandLine != nullptr ? commandLine : ""));
}
