#pragma once

// Whether a run hands itself on to a copy of the program with the system's full rights
// (platform/elevation.h), which makes the changes that this run could not, and shows the closing
// message in its place: only when the system refused the run's changes for lack of rights (not
// for a read-only file, which stays as the player marked it), when the program runs without those
// rights, and when it is not itself such a copy (marked): that copy never asks for them again.
bool StartsElevatedCopy(bool refusedForRights, bool elevated, bool marked);
