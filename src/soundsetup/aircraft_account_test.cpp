// The account of every aircraft that -v prints: one line a folder, in the order of the scan, with
// what it gave or why it gave nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "soundsetup/sound_setup_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProductPath;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The file carries its folder's name because SettingsFilePath looks for it that way: folder A
// gives A/A.ini. dataFile is joined to the folder path as it stands, so it may also lead out of
// the folder.
void Settings(const fs::path& root, const std::string& name, const std::string& dataFile) {
  WriteBytes(root / "Objects/Aircraft" / name / (name + ".ini"),
             "[AircraftData]\r\nAircraftDataFile=" + dataFile + "\r\n");
}

// The account of the run on the installation under root, and the report's other lines; the run
// committed, or previewed.
std::string Account(const fs::path& root, bool preview) {
  // The scan appends its search text directly to the root, so the path has to end with a
  // backslash.
  const std::string installation = ProductPath(root) + "\\";
  CChangeReport report(installation, true);
  CSoundSetupRun run(installation, report);
  run.RegisterEveryAircraft();
  if (preview) {
    run.Finish();
  } else {
    run.Commit();
  }
  return report.Text();
}

TEST(AircraftAccount, SaysWhatEveryFolderGave) {
  TempDir dir;
  const fs::path& root = dir.path();
  // With stock.wav listed beforehand, folder A covers both outcomes: its engine sound is found in
  // the list, its afterburner sound is new.
  WriteBytes(root / "flight/soundlist.ini", "[SoundList]\r\nSoundFile001=stock.wav\r\n");
  Settings(root, "A", "a.dat");
  WriteBytes(root / "Objects/Aircraft/A/a.dat",
             "[Sound]\r\nEngineSoundName=stock.wav\r\nAfterburnerSoundName=a.wav\r\n");
  Settings(root, "B", "b.dat");
  // A sound named "error" equals the sentinel for a missing value and counts as none. In
  // "[x]y.wav]" the first ']' would end the header early.
  WriteBytes(root / "Objects/Aircraft/B/b.dat",
             "[Sound]\r\nEngineSoundName=error\r\nAfterburnerSoundName=x]y.wav\r\n");
  fs::create_directories(root / "Objects/Aircraft/C");
  // The section is there but the AircraftDataFile key is not, so DataFileNameIn gives the
  // sentinel.
  WriteBytes(root / "Objects/Aircraft/D/D.ini", "[AircraftData]\r\nName=D\r\n");
  Settings(root, "E", "missing.dat");
  Settings(root, "F", "folder.dat");
  // A folder under the data file's name exists but cannot be opened as a file, which keeps this
  // case apart from E's missing one.
  fs::create_directories(root / "Objects/Aircraft/F/folder.dat");
  Settings(root, "G", "g.dat");
  WriteBytes(root / "Objects/Aircraft/G/g.dat", "");
  // Joined to H's folder, this name leads to G/h.dat: empty like g.dat, but not H's own to delete.
  Settings(root, "H", "..\\G\\h.dat");
  WriteBytes(root / "Objects/Aircraft/G/h.dat", "");

  const std::string account =
      "aircraft Objects/Aircraft/A: engine stock.wav (already listed), afterburner a.wav "
      "(added)\n"
      "aircraft Objects/Aircraft/B: engine none (named \"error\"), afterburner x]y.wav (left "
      "out: a name with ']' cannot head a section)\n"
      "aircraft Objects/Aircraft/C: no settings file (created empty)\n"
      "aircraft Objects/Aircraft/D: its settings file names no data file\n"
      "aircraft Objects/Aircraft/E: data file Objects/Aircraft/E/missing.dat is missing\n"
      "aircraft Objects/Aircraft/F: data file Objects/Aircraft/F/folder.dat cannot be read\n"
      "aircraft Objects/Aircraft/G: data file Objects/Aircraft/G/g.dat is empty (deleted)\n"
      "aircraft Objects/Aircraft/H: data file Objects/Aircraft/G/h.dat is empty and outside "
      "the aircraft folder (left alone)\n";
  // The preview has to come first: the commit creates C's settings file and deletes g.dat, after
  // which both folders would be reported differently.
  const std::string previewed = Account(root, true);
  EXPECT_TRUE(previewed.starts_with(account)) << previewed;
  EXPECT_EQ(Account(root, false), previewed);
}

// A list that cannot be read: each present sound says that it is not registered.
TEST(AircraftAccount, SaysWhenTheListCannotBeRead) {
  TempDir dir;
  // The last header is never closed, which makes the whole list unreadable although the entry
  // before it is well formed.
  WriteBytes(dir / "flight/soundlist.ini", "[SoundList]\r\nSoundFile001=s.wav\r\n[Open");
  Settings(dir.path(), "A", "a.dat");
  WriteBytes(dir / "Objects/Aircraft/A/a.dat", "[Sound]\r\nEngineSoundName=a.wav\r\n");
  EXPECT_EQ(Account(dir.path(), false),
            "aircraft Objects/Aircraft/A: engine a.wav (not registered: the list cannot be read), "
            "afterburner none\n"
            "no changes\n");
}

}  // namespace
