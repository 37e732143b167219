#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run_start.h"
#include "app/sound_setup_app.h"
#include "support/command_line_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BackDate;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::StampedSnapshot;
using testing_support::TempDir;
using testing_support::WriteBytes;

// A tuned sound that the run sets back, a new aircraft, an empty data file, a missing settings
// file.
void LayOut(const fs::path& root) {
  WriteBytes(root / "flight/soundlist.ini",
             "[SoundList]\r\nSoundFile001=Engine_F100.wav\r\n\r\n"
             "[Engine_F100.wav]\r\nMaxDist=3000.00\r\nPriority=NORMAL\r\n\r\n");
  WriteBytes(root / "Objects/Aircraft/F16/F16.ini",
             "[AircraftData]\r\nAircraftDataFile=f16.dat\r\n");
  WriteBytes(root / "Objects/Aircraft/F16/f16.dat",
             "[Sound]\r\nEngineSoundName=Engine_F100.wav\r\nAfterburnerSoundName=Burner.wav\r\n");
  WriteBytes(root / "Objects/Aircraft/Old/Old.ini",
             "[AircraftData]\r\nAircraftDataFile=old.dat\r\n");
  WriteBytes(root / "Objects/Aircraft/Old/old.dat", "");
  fs::create_directories(root / "Objects/Aircraft/New");
}

using Result = testing_support::CommandLineResult;

Result RunFromCommandLine(const fs::path& root, RunOptions options) {
  return testing_support::RunCommandLine(root, options);
}

// A preview changes nothing and reports exactly what a scripted run then does; the player's own
// value that the run sets back is reported with the old and the new value; a run on the result
// changes nothing. Changing nothing is more than leaving the bytes: no file or folder is written,
// replaced by a copy, or created, not even a temporary file removed again.
TEST(CommandLineRun, APreviewReportsWhatTheScriptedRunThenDoes) {
  TempDir dir;
  LayOut(dir.path());
  BackDate(dir.path());
  const auto before = StampedSnapshot(dir.path());
  const Result preview = RunFromCommandLine(dir.path(), {true, false});
  EXPECT_EQ(preview.exitCode, kExitDone);
  EXPECT_EQ(StampedSnapshot(dir.path()), before) << "the preview wrote in the tree";
  EXPECT_NE(preview.out.find("reset [Engine_F100.wav] MaxDist 3000.00 -> 2000.00\n"),
            std::string::npos)
      << preview.out;
  EXPECT_NE(preview.out.find("added [SoundList] SoundFile002=Burner.wav\n"), std::string::npos);
  EXPECT_NE(preview.out.find("created Objects/Aircraft/New/New.ini\n"), std::string::npos);
  EXPECT_NE(preview.out.find("deleted Objects/Aircraft/Old/old.dat\n"), std::string::npos);

  const Result scripted = RunFromCommandLine(dir.path(), {false, true});
  EXPECT_EQ(scripted.exitCode, kExitDone);
  EXPECT_EQ(scripted.out, preview.out);
  EXPECT_EQ(scripted.err, "");
  EXPECT_TRUE(fs::exists(dir / "Objects/Aircraft/New/New.ini"));
  EXPECT_FALSE(fs::exists(dir / "Objects/Aircraft/Old/old.dat"));

  const Result again = RunFromCommandLine(dir.path(), {false, true});
  EXPECT_EQ(again.out, "no changes\n");
}

// A list that cannot be replaced: exit 1 and one line that names it, the list as it was.
TEST(CommandLineRun, AScriptedRunThatCannotSaveTheListExitsWithOne) {
  TempDir dir;
  LayOut(dir.path());
  const fs::path list = dir / "flight/soundlist.ini";
  const std::string original = ReadBytes(list);
  fs::permissions(list, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Result scripted = RunFromCommandLine(dir.path(), {false, true});
  fs::permissions(list, fs::perms::owner_all);
  EXPECT_EQ(scripted.exitCode, kExitFailed);
  EXPECT_NE(scripted.err.find("could not save flight/soundlist.ini: "), std::string::npos)
      << scripted.err;
  EXPECT_EQ(scripted.err.find('\n'), scripted.err.size() - 1) << "one line";
  EXPECT_EQ(ReadBytes(list), original);
}

// A data file that is the empty list through a hard link: the list's save puts a new file in
// its place, so the link keeps the old, empty one, which the run then deletes. The preview, which
// saves nothing, says the same.
TEST(CommandLineRun, APreviewOfADataFileLinkedToTheListSaysWhatTheRunDoes) {
  TempDir dir;
  WriteBytes(dir / "flight/soundlist.ini", "");
  WriteBytes(dir / "Objects/Aircraft/A/A.ini", "[AircraftData]\r\nAircraftDataFile=a.dat\r\n");
  WriteBytes(dir / "Objects/Aircraft/A/a.dat", "[Sound]\r\nEngineSoundName=a.wav\r\n");
  WriteBytes(dir / "Objects/Aircraft/B/B.ini", "[AircraftData]\r\nAircraftDataFile=list.dat\r\n");
  std::error_code linked;
  fs::create_hard_link(dir / "flight/soundlist.ini", dir / "Objects/Aircraft/B/list.dat", linked);
  if (linked) GTEST_SKIP() << "no hard links here: " << linked.message();

  const Result preview = RunFromCommandLine(dir.path(), {true, false});
  const Result scripted = RunFromCommandLine(dir.path(), {false, true});
  EXPECT_EQ(preview.out, scripted.out);
  EXPECT_NE(scripted.out.find("deleted Objects/Aircraft/B/list.dat\n"), std::string::npos)
      << scripted.out;
  EXPECT_FALSE(fs::exists(dir / "Objects/Aircraft/B/list.dat"));
  EXPECT_NE(ReadBytes(dir / "flight/soundlist.ini"), "");
}

}  // namespace
