#include "app/elevated_copy.h"

#include <gtest/gtest.h>

namespace {

// Every case of the three: only a run refused for lack of rights, without the full rights, and
// not itself the copy, starts one.
TEST(ElevatedCopyDecision, OnlyARefusedRunWithoutFullRightsThatIsNoCopyStartsOne) {
  const struct {
    bool refusedForRights;
    bool elevated;
    bool marked;
    bool starts;
  } cases[] = {
      {true, false, false, true},    // the player's own rights were not enough
      {true, false, true, false},    // the copy itself, still refused: never a third
      {true, true, false, false},    // full rights already: a copy could do no more
      {true, true, true, false},     //
      {false, false, false, false},  // done, or failed for another reason (a read-only list)
      {false, false, true, false},   //
      {false, true, false, false},   //
      {false, true, true, false},    //
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartsElevatedCopy(c.refusedForRights, c.elevated, c.marked), c.starts)
        << "refused for rights " << c.refusedForRights << ", elevated " << c.elevated << ", marked "
        << c.marked;
  }
}

}  // namespace
