/*
 * Reports elevation unless fault injection denies it, and starts no elevated copy.
 */
#include "platform/elevation.h"

#include "platform/fault_injection.h"

namespace platform {

bool IsElevated() { return !fault::ReportsNotElevated(); }

bool RunElevatedCopy() { return false; }

}  // namespace platform
