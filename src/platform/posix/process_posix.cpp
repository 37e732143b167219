#include <csignal>

#include "common/process.h"
#include "posix/interrupted_save.h"

namespace platform {

void PrepareProcess() {
  // A closed terminal or pipe must not end the run half-way: writes to it simply fail.
  std::signal(SIGPIPE, SIG_IGN);
  // Interrupted from the keyboard, by a shutdown or a closed terminal, the program still ends at
  // once, but leaves no temporary file of a save beside the sound list.
  posix::RemoveSaveTemporaryOnSignals();
}

}  // namespace platform
