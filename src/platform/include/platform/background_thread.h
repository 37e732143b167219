#pragma once

#include <functional>
#include <thread>

namespace platform {

// Starts a thread that works beside the program's own and never takes a signal that ends the
// program: such a signal goes to the program's thread, which holds it back while a save names its
// temporary file and removes that file when it ends the program. Throws std::system_error when no
// thread can start, as std::thread does.
std::thread StartBackgroundThread(std::function<void()> work);

}  // namespace platform
