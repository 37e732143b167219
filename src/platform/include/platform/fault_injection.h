#pragma once

#include <cstddef>

// A seam for tests: makes a chosen call of the platform's file reading and writing fail, so that
// tests can show that an interrupted save or a failing read loses nothing. The product never arms
// it.
//
// A step is counted at each call of the system operation that it names, the same way on every
// platform, so that an arming means the same call everywhere:
//   kRead    each read of CFile::Read, one system call;
//   kWrite   each system write call, of a save's content or of CFile::Write; one call takes at
//            most kLargestWrite bytes, so 200 KiB are four calls, and no bytes are no call;
//   kFlush   the flush of a save's temporary file to the disk, once a save;
//   kRename  each attempt to rename a save's temporary file over its target, once a save unless
//            another program holds the target (Windows then tries again).
// A call that a signal interrupts is made again as the same call. A call that the seam fails is
// not made: the step fails as on a lasting refusal of the system, with nothing written by it and
// no further attempt.
namespace platform::fault {

enum class Step { kRead, kWrite, kFlush, kRename };

// The most bytes that one system write call takes.
inline constexpr std::size_t kLargestWrite = 64 * 1024;

// From now on, the nth call (1 for the next one) of step fails; one failure per arming.
void FailAt(Step step, int nth);
// Disarms every step and resets the counts.
void Clear();
// Called by the platform before each call of a step: counts the call and tells whether it must
// fail.
bool ShouldFail(Step step);

}  // namespace platform::fault
