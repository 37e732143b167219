#include <csignal>

#include "common/directory_search.h"

namespace platform {

void PrepareProcess() {
  // A closed terminal or pipe must not end the run half-way: writes to it simply fail.
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform
