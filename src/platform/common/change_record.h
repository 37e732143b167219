#pragma once

#include <string>

#include "platform/change_failure.h"
#include "platform/fault_injection.h"

// What the platform's changes of files share: each one goes through MakeChange, which lets the
// fault seam fail it first and keeps how it went for LastChangeFailure.
namespace platform {

// Sets what LastChangeFailure tells on this thread.
void SetLastChangeFailure(ChangeFailure failure);

// Makes one change of a file: change() makes it on the disk and tells how it went. Unless the
// fault seam fails it first (fault::Step::kChange), without asking the system. True when it was
// made.
template <typename Change>
bool MakeChange(Change&& change) {
  const ChangeFailure failure =
      fault::ShouldFail(fault::Step::kChange) ? fault::FailureOf(fault::Step::kChange) : change();
  SetLastChangeFailure(failure);
  return failure == ChangeFailure::kNone;
}

// True when an open of the file at path with flags (CFile's) is a change: it writes, or it may
// create the file. An open that creates a missing file reads one that is there; while the seam's
// kChange is armed, it is a change only when no file is there, so that an arming counts the
// changes that a run makes and not the files that it reads.
bool OpenIsChange(const std::string& path, unsigned flags);

}  // namespace platform
