#include "platform/background_thread.h"

#include <utility>

#include "posix/interrupted_save.h"

namespace platform {

std::thread StartBackgroundThread(std::function<void()> work) {
  // A thread starts with its creator's signal mask.
  const posix::SignalsHeldBack held;
  return std::thread(std::move(work));
}

}  // namespace platform
