#include "platform/fault_injection.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/change_failure.h"
#include "platform/elevation.h"
#include "platform/file_ops.h"
#include "support/temp_dir.h"

namespace {

using platform::ChangeFailure;

class TestSeams : public testing::Test {
 protected:
  void SetUp() override { platform::fault::Clear(); }
  void TearDown() override { platform::fault::Clear(); }
};

// The words that the whole-program tests give the Windows program: each arms its seam, in any
// order, among blanks and commas; any other text arms nothing.
TEST_F(TestSeams, TheWordsOfTheVariableArmWhatTheyName) {
  testing_support::TempDir dir;
  const std::string list = testing_support::ProductPath(dir / "soundlist.ini");
  const bool elevated = platform::IsElevated();
  const struct {
    const char* words;
    bool refusesChanges;
    bool notElevated;
  } cases[] = {
      {"refuse-changes", true, false},
      {"not-elevated", false, true},
      {"refuse-changes not-elevated", true, true},
      {" not-elevated,refuse-changes\t", true, true},
      {"", false, false},
      {"refuse-change", false, false},
      {"NOT-ELEVATED", false, false},
      {"not-elevatedrefuse-changes", false, false},
      {"elevated", false, false},
      {",,, \t", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.words + "]");
    platform::fault::Clear();
    platform::fault::ArmFromText(c.words);
    for (int change = 0; change < 2; ++change) {
      EXPECT_EQ(platform::ReplaceFileContents(list, "[SoundList]\r\n"), !c.refusesChanges);
      EXPECT_EQ(platform::LastChangeFailure(),
                c.refusesChanges ? ChangeFailure::kLacksRights : ChangeFailure::kNone);
    }
    EXPECT_EQ(platform::IsElevated(), c.notElevated ? false : elevated);
  }
}

// The seam can only make the program look less privileged; cleared, the system is asked again.
TEST_F(TestSeams, NotElevatedHoldsUntilCleared) {
  const bool elevated = platform::IsElevated();
  platform::fault::ReportNotElevated();
  EXPECT_FALSE(platform::IsElevated());
  EXPECT_FALSE(platform::IsElevated());
  platform::fault::Clear();
  EXPECT_EQ(platform::IsElevated(), elevated);
}

}  // namespace
