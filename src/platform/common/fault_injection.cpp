/*
 * Holds which steps are to fail and answers the code that is about to take them. Arming a step
 * replaces its earlier arming, ShouldFail counts the calls down, and FailureOf gives the reason,
 * which outlasts the countdown.
 */
#include "platform/fault_injection.h"

#include <array>
#include <cstddef>

namespace platform::fault {
namespace {

struct Arming {
  int remaining = 0;     // calls until the failing one; 0 when disarmed
  bool lasting = false;  // every call from the failing one on fails
  ChangeFailure failure = ChangeFailure::kOther;
};
// Indexed by the value of Step, so each value must stay below 5.
std::array<Arming, 5> g_armings;
bool g_notElevated = false;

Arming& For(Step step) { return g_armings[static_cast<std::size_t>(step)]; }

void Arm(Step step, int nth, bool lasting, ChangeFailure failure) {
  Arming& arming = For(step);
  arming.remaining = nth > 0 ? nth : 0;
  arming.lasting = lasting && nth > 0;
  // A failing step must not tell kNone, which MakeChange takes for a change that was made.
  arming.failure = failure == ChangeFailure::kNone ? ChangeFailure::kOther : failure;
}

}  // namespace

void FailAt(Step step, int nth, ChangeFailure failure) { Arm(step, nth, false, failure); }

void FailFrom(Step step, int nth, ChangeFailure failure) { Arm(step, nth, true, failure); }

void ReportNotElevated() { g_notElevated = true; }

void Clear() {
  g_armings = {};
  g_notElevated = false;
}

bool ShouldFail(Step step) {
  Arming& arming = For(step);
  if (arming.remaining == 0) return false;
  // A lasting arming rests at 1 and so keeps failing until it is cleared or replaced.
  if (arming.remaining == 1 && arming.lasting) return true;
  // Armed for the second call, remaining goes 2, 1, 0: the first call passes, the second fails and
  // disarms the step.
  return --arming.remaining == 0;
}

bool IsArmed(Step step) { return For(step).remaining != 0; }

ChangeFailure FailureOf(Step step) { return For(step).failure; }

bool ReportsNotElevated() { return g_notElevated; }

void ArmFromText(std::string_view words) {
  while (!words.empty()) {
    const std::size_t start = words.find_first_not_of(" \t,");
    if (start == std::string_view::npos) return;
    words.remove_prefix(start);
    const std::size_t end = words.find_first_of(" \t,");
    const std::string_view word = words.substr(0, end);
    if (word == "refuse-changes") {
      FailFrom(Step::kChange, 1, ChangeFailure::kLacksRights);
    } else if (word == "not-elevated") {
      ReportNotElevated();
    }
    words.remove_prefix(word.size());
  }
}

}  // namespace platform::fault
