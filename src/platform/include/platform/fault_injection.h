#pragma once

// A seam for tests: makes a chosen call of the platform's file reading and writing fail, so that
// tests can show that an interrupted save or a failing read loses nothing. The product never arms
// it.
namespace platform::fault {

enum class Step { kRead, kWrite, kFlush, kRename };

// From now on, the nth call (1 for the next one) of step fails; one failure per arming.
void FailAt(Step step, int nth);
// Disarms every step and resets the counts.
void Clear();
// Called by the platform before each step: counts the call and tells whether it must fail.
bool ShouldFail(Step step);

}  // namespace platform::fault
