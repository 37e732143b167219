// How each change of a file tells why it failed, the same on every platform; the refusals that
// only a lack of rights gives are in the platforms' own tests.
#include "platform/change_failure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "platform/fault_injection.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "support/temp_dir.h"

namespace {

using platform::ChangeFailure;
using platform::LastChangeFailure;
using platform::fault::Step;
using testing_support::FileNames;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr unsigned kCreateToWrite = CFile::modeWrite | CFile::modeCreate | CFile::shareDenyNone;
constexpr unsigned kOpenToWrite = CFile::modeWrite | CFile::modeNoTruncate | CFile::shareDenyNone;
constexpr unsigned kOpenForLoad =
    CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone;

class ChangeFailures : public testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(m_dir / "flight/soundlist.ini", "[SoundList]\r\n");
    WriteBytes(m_dir / "flight/locked.ini", "locked");
    std::filesystem::permissions(m_dir / "flight/locked.ini", std::filesystem::perms(0444));
    platform::fault::Clear();
  }
  void TearDown() override { platform::fault::Clear(); }
  std::string Path(const char* relative) const { return ProductPath(m_dir / relative); }

  testing_support::TempDir m_dir;
};

bool Save(const std::string& path) { return platform::ReplaceFileContents(path, "new"); }
bool Remove(const std::string& path) { return platform::RemoveFile(path); }
bool Open(const std::string& path, unsigned flags) {
  CFile file;
  return file.Open(path, flags);
}

// Each kind of change, on targets that refuse every program alike: a read-only file stays as the
// player marked it, a folder is no file, a missing folder holds nothing. None of them is a lack of
// rights; a change that is made tells none.
TEST_F(ChangeFailures, ARefusalThatNoRightsWouldLiftIsOther) {
  const struct {
    const char* what;
    std::function<bool(const std::string&)> change;
    const char* target;
    ChangeFailure failure;
  } cases[] = {
      {"save", Save, "flight/soundlist.ini", ChangeFailure::kNone},
      {"save", Save, "flight/new.ini", ChangeFailure::kNone},
      {"save", Save, "flight/locked.ini", ChangeFailure::kOther},
      {"save", Save, "flight", ChangeFailure::kOther},
      {"save", Save, "missing/soundlist.ini", ChangeFailure::kOther},
      {"remove", Remove, "flight/locked.ini", ChangeFailure::kOther},
      {"remove", Remove, "flight", ChangeFailure::kOther},
      {"remove", Remove, "flight/missing.ini", ChangeFailure::kOther},
      {"create", [](const std::string& p) { return Open(p, kCreateToWrite); }, "flight/made.ini",
       ChangeFailure::kNone},
      {"create", [](const std::string& p) { return Open(p, kCreateToWrite); }, "missing/made.ini",
       ChangeFailure::kOther},
      {"create for a load", [](const std::string& p) { return Open(p, kOpenForLoad); },
       "missing/soundlist.ini", ChangeFailure::kOther},
      {"remove", Remove, "flight/soundlist.ini", ChangeFailure::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.target);
    // A failure before each change shows that the change itself sets what is told.
    platform::fault::FailAt(Step::kChange, 1, ChangeFailure::kLacksRights);
    EXPECT_FALSE(Remove(Path("flight/new.ini.missing")));
    ASSERT_EQ(LastChangeFailure(), ChangeFailure::kLacksRights);
    EXPECT_EQ(c.change(Path(c.target)), c.failure == ChangeFailure::kNone);
    EXPECT_EQ(LastChangeFailure(), c.failure);
  }
  EXPECT_EQ(ReadBytes(m_dir / "flight/locked.ini"), "locked");
}

// The seam refuses a change for lack of rights before the system is asked: the file stays as it
// was and nothing is left beside it. Reads are no changes: they neither count nor tell.
TEST_F(ChangeFailures, TheSeamRefusesTheNthChangeForLackOfRights) {
  platform::fault::FailAt(Step::kChange, 2, ChangeFailure::kLacksRights);
  // A read, and an open for a load of a file that is there: neither counts.
  EXPECT_TRUE(Open(Path("flight/soundlist.ini"), CFile::modeRead | CFile::shareDenyNone));
  EXPECT_TRUE(Open(Path("flight/soundlist.ini"), kOpenForLoad));
  EXPECT_TRUE(Save(Path("flight/new.ini")));
  EXPECT_EQ(LastChangeFailure(), ChangeFailure::kNone);
  EXPECT_FALSE(Save(Path("flight/soundlist.ini")));
  EXPECT_EQ(LastChangeFailure(), ChangeFailure::kLacksRights);
  EXPECT_TRUE(Open(Path("flight/soundlist.ini"), CFile::modeRead | CFile::shareDenyNone));
  EXPECT_EQ(LastChangeFailure(), ChangeFailure::kLacksRights);
  EXPECT_EQ(ReadBytes(m_dir / "flight/soundlist.ini"), "[SoundList]\r\n");
  EXPECT_EQ(FileNames(m_dir / "flight"),
            (std::set<std::string>{"locked.ini", "new.ini", "soundlist.ini"}));
  // One failure per arming.
  EXPECT_TRUE(Save(Path("flight/soundlist.ini")));
  EXPECT_EQ(LastChangeFailure(), ChangeFailure::kNone);
}

// Armed from a change on, every change fails, of every kind, as in a folder that the player may
// not write to; a load that would create a missing list is one of them.
TEST_F(ChangeFailures, TheSeamArmedForGoodRefusesEveryChangeFromThenOn) {
  platform::fault::FailFrom(Step::kChange, 1, ChangeFailure::kLacksRights);
  const std::function<bool()> changes[] = {
      [&] { return Save(Path("flight/soundlist.ini")); },
      [&] { return Remove(Path("flight/soundlist.ini")); },
      [&] { return Open(Path("flight/made.ini"), kCreateToWrite); },
      [&] { return Open(Path("flight/soundlist.ini"), kOpenToWrite); },
      [&] { return Open(Path("flight/missing.ini"), kOpenForLoad); },
      [&] { return Save(Path("flight/soundlist.ini")); },
  };
  for (const auto& change : changes) {
    EXPECT_FALSE(change());
    EXPECT_EQ(LastChangeFailure(), ChangeFailure::kLacksRights);
  }
  EXPECT_EQ(ReadBytes(m_dir / "flight/soundlist.ini"), "[SoundList]\r\n");
  EXPECT_EQ(FileNames(m_dir / "flight"), (std::set<std::string>{"locked.ini", "soundlist.ini"}));
  platform::fault::Clear();
  EXPECT_TRUE(Save(Path("flight/soundlist.ini")));
}

// Each thread tells of its own changes, as errno does.
TEST_F(ChangeFailures, EachThreadTellsOfItsOwnChanges) {
  ASSERT_TRUE(Save(Path("flight/soundlist.ini")));
  ChangeFailure other = ChangeFailure::kNone;
  std::thread([&] {
    EXPECT_FALSE(Save(Path("flight/locked.ini")));
    other = LastChangeFailure();
  }).join();
  EXPECT_EQ(other, ChangeFailure::kOther);
  EXPECT_EQ(LastChangeFailure(), ChangeFailure::kNone);
}

}  // namespace
