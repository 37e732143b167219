// Saves that fail, the same on every platform: whatever fails, the target stays as it was and
// nothing is left beside it.
#include "platform/file_ops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <set>
#include <string>

#include "platform/fault_injection.h"
#include "support/temp_dir.h"

namespace {

using platform::ReplaceFileContents;
using platform::fault::Step;
using testing_support::FileNames;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

class FailedSave : public testing::Test {
 protected:
  void TearDown() override { platform::fault::Clear(); }
  std::string Target() const { return testing_support::ProductPath(m_dir / "list.ini"); }
  testing_support::TempDir m_dir;
};

// A writer that runs out of memory part-way is a failed save like any other.
TEST_F(FailedSave, AWriterThatThrowsLeavesTheTargetAndNoTemporaryFile) {
  WriteBytes(m_dir / "list.ini", "old");
  const auto throwing = [](const platform::ContentSink& put) -> bool {
    put("a first piece");
    throw std::bad_alloc();
  };
  EXPECT_FALSE(ReplaceFileContents(Target(), throwing));
  EXPECT_EQ(ReadBytes(m_dir / "list.ini"), "old");
  EXPECT_EQ(FileNames(m_dir.path()), std::set<std::string>{"list.ini"});
}

// A save's steps are counted at each system call, the same on every platform: 200 KiB of content
// are four writes, then one flush and one rename. Each of those calls can fail the save; an arming
// past the last call leaves the save to succeed. A target that was not there stays away.
TEST_F(FailedSave, EveryCountedCallCanFailTheSave) {
  const std::string content(200 * 1024, 'x');
  const struct {
    Step step;
    int calls;
  } cases[] = {{Step::kWrite, 4}, {Step::kFlush, 1}, {Step::kRename, 1}};
  for (const bool existed : {true, false}) {
    for (const auto& c : cases) {
      for (int nth = 1; nth <= c.calls + 1; ++nth) {
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(c.step) << ", call " << nth
                                        << (existed ? ", over a file" : ", no file before"));
        std::filesystem::remove(m_dir / "list.ini");
        if (existed) WriteBytes(m_dir / "list.ini", "old");
        platform::fault::Clear();
        platform::fault::FailAt(c.step, nth);
        const bool saved = ReplaceFileContents(Target(), content);
        platform::fault::Clear();
        if (nth > c.calls) {
          EXPECT_TRUE(saved);
          EXPECT_EQ(ReadBytes(m_dir / "list.ini"), content);
          EXPECT_EQ(FileNames(m_dir.path()), std::set<std::string>{"list.ini"});
          continue;
        }
        EXPECT_FALSE(saved);
        if (existed) {
          EXPECT_EQ(ReadBytes(m_dir / "list.ini"), "old");
          EXPECT_EQ(FileNames(m_dir.path()), std::set<std::string>{"list.ini"});
        } else {
          EXPECT_TRUE(FileNames(m_dir.path()).empty());
        }
      }
    }
  }
}

// What a killed save left beside its target is removed: the temporary files of saves of that file,
// in either build's form and in any letter case of its name, and nothing else, not even a folder of
// such a name. A target that is missing (a list that was to be restored) finds them too.
TEST(StoppedSaves, OnlyTheTemporaryFilesOfSavesOfTheFileAreRemoved) {
  const struct {
    const char* name;
    bool removed;
  } entries[] = {
      {"SOUNDLIST.INI.soundsetup-a1B2c3.tmp", true},
      {"soundlist.ini.soundsetup-0123456789abcdef.tmp", true},
      {"SoundList.ini.soundsetup-Zz9Yy8.tmp", true},
      {"soundlist.ini.soundsetup-a1b2c.tmp", false},    // too short a random part
      {"soundlist.ini.soundsetup-a1b2c3d.tmp", false},  // seven
      {"soundlist.ini.soundsetup-a1-2c3.tmp", false},   // not a letter or a digit
      {"soundlist.ini.soundsetup-a1b2c3.TMP2", false},
      {"soundlist.ini.backup-a1b2c3.tmp", false},
      {"theater.ini.soundsetup-a1b2c3.tmp", false},  // another file's save
      {"xsoundlist.ini.soundsetup-a1b2c3.tmp", false},
      {"flightdata.cat", false},
  };
  for (const bool listThere : {true, false}) {
    testing_support::TempDir dir;
    if (listThere) WriteBytes(dir / "soundlist.ini", "list");
    for (const auto& entry : entries) WriteBytes(dir / entry.name, "x");
    std::filesystem::create_directories(dir / "soundlist.ini.soundsetup-folder.tmp");
    platform::RemoveStoppedSaves(testing_support::ProductPath(dir / "SoundList.ini"));
    std::set<std::string> expected = {"soundlist.ini.soundsetup-folder.tmp"};
    if (listThere) expected.insert("soundlist.ini");
    for (const auto& entry : entries) {
      if (!entry.removed) expected.insert(entry.name);
    }
    EXPECT_EQ(FileNames(dir.path()), expected) << (listThere ? "list there" : "no list");
  }
}

}  // namespace
