#pragma once

#include <cstddef>
#include <string_view>

#include "platform/change_failure.h"

// A seam for tests: makes a chosen call of the platform's file reading and writing fail, so that
// tests can show that an interrupted save or a failing read loses nothing, and makes the program
// look as if it ran without the system's full rights. The product never arms it: the unit tests
// arm it in their own process, and the whole-program tests of the Windows program through the
// variable kTestSeamsVariable. Every arming can only make a call fail or the program look less
// privileged, never the reverse.
//
// A step is counted at each call of the system operation that it names, the same way on every
// platform, so that an arming means the same call everywhere:
//   kRead    each read of CFile::Read, one system call;
//   kWrite   each system write call, of a save's content or of CFile::Write; one call takes at
//            most kLargestWrite bytes, so 200 KiB are four calls, and no bytes are no call;
//   kFlush   the flush of a save's temporary file to the disk, once a save;
//   kRename  each attempt to rename a save's temporary file over its target, once a save unless
//            another program holds the target (Windows then tries again);
//   kChange  each change of a file as a whole, before the system is asked: RemoveFile,
//            ReplaceFileContents, and a CFile::Open that writes or creates a file that is not
//            there (an open that would create a file that is there reads it, and is no change).
// A call that a signal interrupts is made again as the same call. A call that the seam fails is
// not made: the step fails as on a lasting refusal of the system, with nothing written by it and
// no further attempt. The change that it fails tells the failure the step was armed with
// (LastChangeFailure); kRead, kWrite, kFlush and kRename fail as a failing disk does, kOther.
namespace platform::fault {

enum class Step { kRead, kWrite, kFlush, kRename, kChange };

// The most bytes that one system write call takes.
inline constexpr std::size_t kLargestWrite = 64 * 1024;

// From now on, the nth call (1 for the next one) of step fails; one failure per arming. A kChange
// so failed tells failure.
void FailAt(Step step, int nth, ChangeFailure failure = ChangeFailure::kOther);
// From now on, the nth call of step and every one after it fail, as FailAt's.
void FailFrom(Step step, int nth, ChangeFailure failure = ChangeFailure::kOther);
// From now on, IsElevated reports that the program runs without the system's full rights.
void ReportNotElevated();
// Disarms every step, resets the counts, and lets IsElevated ask the system again.
void Clear();

// Called by the platform before each call of a step: counts the call and tells whether it must
// fail.
bool ShouldFail(Step step);
// True while a call of step is still to fail.
bool IsArmed(Step step);
// The failure that step was last armed with.
ChangeFailure FailureOf(Step step);
// True when IsElevated must report false.
bool ReportsNotElevated();

// The environment variable through which whole-program tests arm the test build of the Windows
// program (the player's program never reads it): its value
// is words separated by blanks or commas,
//   refuse-changes   every change of a file fails for lack of rights, as in a folder that the
//                    player may not write to (FailFrom(Step::kChange, 1, kLacksRights));
//   not-elevated     ReportNotElevated().
// The program takes the variable out of its environment at once, so that a copy of the program
// that it starts runs unarmed. Other words arm nothing.
inline constexpr char kTestSeamsVariable[] = "SOUNDSETUP_TEST_SEAMS";
// Arms what words names, as above.
void ArmFromText(std::string_view words);

}  // namespace platform::fault
