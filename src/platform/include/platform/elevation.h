#pragma once

// The system's full rights, which a player may grant a program that his own rights do not let
// change the game's files (an installation in a folder that only administrators write to). The
// program runs with the player's own rights; only a run whose changes the system refused for lack
// of rights starts a copy of itself with the full rights, through the system's prompt.
namespace platform {

// True when the program runs with the system's full rights (on Windows, an elevated token), or
// when the system cannot tell. POSIX: true; the program has no prompt to ask for more.
bool IsElevated();

// Starts this program again with the system's full rights, through the system's prompt, handing
// the copy the mark that the player's question was answered Yes (CWinApp::WasStartedAnswered),
// and waits until the copy ends. True when the copy ran; false when the player declined the
// prompt or the copy could not be started, and nothing was started. POSIX: false, nothing started.
// REQUIRES: the run let go of the installation's lock, which the copy takes.
bool RunElevatedCopy();

}  // namespace platform
