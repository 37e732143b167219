#include "platform/background_thread.h"

#include <utility>

namespace platform {

// Windows has no signals for a thread to take: a console's Ctrl+C runs its handlers on a thread of
// their own.
std::thread StartBackgroundThread(std::function<void()> work) {
  return std::thread(std::move(work));
}

}  // namespace platform
