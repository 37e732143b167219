/*
 * Remembers for each thread how its last change of a file went, and tells from an open's flags
 * whether that open counts as a change.
 */
#include "platform/change_failure.h"

#include "common/change_record.h"
#include "platform/file.h"
#include "platform/file_identity.h"

namespace platform {
namespace {
// Each thread's own, as errno is.
thread_local ChangeFailure t_lastChangeFailure = ChangeFailure::kNone;
}  // namespace

ChangeFailure LastChangeFailure() { return t_lastChangeFailure; }

void SetLastChangeFailure(ChangeFailure failure) { t_lastChangeFailure = failure; }

bool OpenIsChange(const std::string& path, unsigned flags) {
  if ((flags & (CFile::modeWrite | CFile::modeReadWrite)) != 0) return true;
  if ((flags & CFile::modeCreate) == 0) return false;
  // The file is looked up only while the seam is armed; otherwise a creating open counts without
  // it.
  return !fault::IsArmed(fault::Step::kChange) || !IdentifyFile(path);
}

}  // namespace platform
