#pragma once

namespace platform {

// Platform preparation before the application starts (on Windows: no system error boxes for
// unreachable drives or files); each platform defines it.
void PrepareProcess();

}  // namespace platform
