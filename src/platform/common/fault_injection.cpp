/*
 * Makes a chosen step fail once, on its nth call, using one shared countdown per step.
 */
#include "platform/fault_injection.h"

#include <array>
#include <cstddef>

namespace platform::fault {
namespace {

struct Arming {
  int remaining = 0;  // calls until the failing one; 0 when disarmed
};
std::array<Arming, 4> g_armings;

Arming& For(Step step) { return g_armings[static_cast<std::size_t>(step)]; }

}  // namespace

void FailAt(Step step, int nth) { For(step).remaining = nth > 0 ? nth : 0; }

void Clear() { g_armings = {}; }

bool ShouldFail(Step step) {
  Arming& arming = For(step);
  if (arming.remaining == 0) return false;
  // Armed with 3, two calls pass and the third returns true, leaving 0, which disarms the step.
  return --arming.remaining == 0;
}

}  // namespace platform::fault
