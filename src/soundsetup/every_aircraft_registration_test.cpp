// The run reads the aircraft's files ahead, several at once; it must end exactly as registering
// one aircraft after the other does, files and account alike, also where one aircraft's step
// changes what a later one reads.
#include "soundsetup/every_aircraft_registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "soundsetup/aircraft_folder_scan.h"
#include "soundsetup/aircraft_read_ahead.h"
#include "soundsetup/aircraft_sound_registration.h"
#include "soundsetup/sound_list_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProductPath;
using testing_support::Snapshot;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The backslash at the end is part of the contract: the code under test appends names such as
// flight straight to the root.
std::string RootOf(const fs::path& root) { return ProductPath(root) + "\\"; }

// The settings file is named after its folder, so AC10 gets AC10.ini. The data file's name is
// written as given and is relative to that folder, which lets a case point into another aircraft's
// folder.
void Settings(const fs::path& folder, const std::string& dataFile) {
  WriteBytes(folder / (folder.filename().string() + ".ini"),
             "[AircraftData]\r\nAircraftDataFile=" + dataFile + "\r\n");
}

// Both keys are written even for an empty name, so "no afterburner" here means a key with an empty
// value, not a missing key.
void Sounds(const fs::path& file, const std::string& engine, const std::string& afterburner) {
  WriteBytes(file, "[Sound]\r\nEngineSoundName=" + engine +
                       "\r\nAfterburnerSoundName=" + afterburner + "\r\n");
}

// An aircraft whose own data.dat names engine and afterburner.
void Aircraft(const fs::path& root, const std::string& name, const std::string& engine,
              const std::string& afterburner = "") {
  const fs::path folder = root / "Objects/Aircraft" / name;
  Settings(folder, "data.dat");
  Sounds(folder / "data.dat", engine, afterburner);
}

// The verbose report of a run over the installation under root, its changes made or previewed.
std::string ReportOfRun(const fs::path& root, bool preview, bool readAhead) {
  // Both kinds of changes are built, and the mode refers to just one of them. They have to outlive
  // the run, since RunMode is handed on by reference.
  CMadeChanges made;
  CRecordedChanges recorded;
  // Verbose, so that the comparison covers the line of each aircraft and not just the changes and
  // the summary.
  CChangeReport report(RootOf(root), true);
  // The two classes share only their base, so one side is cast to it to give the conditional a
  // common type.
  const RunMode mode{preview ? static_cast<CFileChanges&>(recorded) : made, report};
  if (readAhead) {
    RegisterEveryAircraft(RootOf(root), mode);
  } else {
    // The yardstick: each folder is registered as soon as the scan names it, with no reading
    // ahead, into one list that Finish closes.
    CSoundListRun soundList(RootOf(root), mode);
    ScanAircraftFolders(RootOf(root), [&soundList](const std::string& folderPath) {
      RegisterAircraftSounds(folderPath, soundList);
    });
    soundList.Finish();
  }
  return report.Text();
}

// Each layout is built once and copied before anything runs; one tree is then run with reading
// ahead, the other in turn, and both reports and both trees must match.
TEST(EveryAircraft, EndsAsRegisteringOneAircraftAfterTheOther) {
  const struct Case {
    const char* what;
    std::function<bool(const fs::path&)> layOut;  // false when the system cannot make it
  } cases[] = {
      {"three hundred aircraft, every third reading another's data file",
       [](const fs::path& root) {
         WriteBytes(root / "flight/soundlist.ini", "[SoundList]\r\nSoundFile001=stock.wav\r\n");
         // Numbering from 1000 keeps all names the same length. AC1002, AC1005 and so on read the
         // data file of AC1000, whose engine is stock.wav and whose afterburner is empty; AC1004
         // has stock.wav with b4.wav, and AC1001 brings two new names.
         for (int i = 0; i < 300; ++i) {
           const std::string name = "AC" + std::to_string(1000 + i);
           if (i % 3 == 2) {
             Settings(root / "Objects/Aircraft" / name, "..\\AC1000\\data.dat");
           } else {
             Aircraft(root, name, i % 4 == 0 ? "stock.wav" : "e" + std::to_string(i) + ".wav",
                      i % 5 == 0 ? "" : "b" + std::to_string(i) + ".wav");
           }
         }
         return true;
       }},
      {"settings files missing, data files missing, empty or unnamed, among readable ones",
       [](const fs::path& root) {
         // Ten rounds of six: no settings file, a data file that is not there, an empty data file,
         // a settings file without the key, then two readable aircraft. The readable ones share
         // b.wav, so only the first of them can add it.
         for (int i = 0; i < 60; ++i) {
           const std::string name = "AC" + std::to_string(100 + i);
           const fs::path folder = root / "Objects/Aircraft" / name;
           switch (i % 6) {
             case 0:
               fs::create_directories(folder);
               break;
             case 1:
               Settings(folder, "gone.dat");
               break;
             case 2:
               Settings(folder, "data.dat"), WriteBytes(folder / "data.dat", "");
               break;
             case 3:
               WriteBytes(folder / (name + ".ini"), "[AircraftData]\r\n");
               break;
             default:
               Aircraft(root, name, "e" + std::to_string(i) + ".wav", "b.wav");
           }
         }
         return true;
       }},
      {"no list at first",
       [](const fs::path& root) {
         // Just the folder is made: loading a missing list creates it only where its folder
         // exists. All twenty aircraft name e.wav, so the later ones meet a sound that the first
         // registered.
         fs::create_directories(root / "flight");
         for (int i = 0; i < 20; ++i) Aircraft(root, "AC" + std::to_string(10 + i), "e.wav");
         return true;
       }},
      {"the list as the data file of several aircraft, each after registrations",
       [](const fs::path& root) {
         WriteBytes(root / "flight/soundlist.ini",
                    "[SoundList]\r\nSoundFile001=stock.wav\r\n\r\n[Sound]\r\n"
                    "EngineSoundName=from_the_list.wav\r\n");
         // AC13, AC20 and every seventh after them climb three folders to the root and read the
         // list itself, whose [Sound] section makes it a valid data file.
         for (int i = 0; i < 40; ++i) {
           const std::string name = "AC" + std::to_string(10 + i);
           if (i % 7 == 3) {
             Settings(root / "Objects/Aircraft" / name, "..\\..\\..\\flight\\soundlist.ini");
           } else {
             Aircraft(root, name, "e" + std::to_string(i) + ".wav");
           }
         }
         return true;
       }},
      {"an empty data file deleted through a linked folder, the settings file of the next",
       [](const fs::path& root) {
         // B lists before Z and is Z by a link: its data file Z.ini is Z's settings file, empty;
         // B deletes it, and Z's is then created anew.
         for (int i = 0; i < 30; ++i) Aircraft(root, "AC" + std::to_string(10 + i), "e.wav");
         const fs::path z = root / "Objects/Aircraft/Z";
         WriteBytes(z / "Z.ini", "");
         WriteBytes(z / "B.ini", "[AircraftData]\r\nAircraftDataFile=Z.ini\r\n");
         std::error_code error;
         // The error code keeps a system that refuses symbolic links from throwing; the case is
         // then skipped.
         fs::create_directory_symlink(z, root / "Objects/Aircraft/B", error);
         return !error;
       }},
  };
  for (const Case& c : cases) {
    // A new directory for each round, so the preview starts from the untouched layout and not from
    // what the real run left.
    for (const bool preview : {false, true}) {
      TempDir dir;
      if (!c.layOut(dir / "ahead")) continue;
      fs::copy(dir / "ahead", dir / "inTurn",
               fs::copy_options::recursive | fs::copy_options::copy_symlinks);
      // The copied link still leads to Z in the first tree, and the second run would then work on
      // the first one's files. It is made anew to point within its own tree.
      if (fs::is_symlink(dir / "ahead/Objects/Aircraft/B")) {
        fs::remove(dir / "inTurn/Objects/Aircraft/B");
        fs::create_directory_symlink(dir / "inTurn/Objects/Aircraft/Z",
                                     dir / "inTurn/Objects/Aircraft/B");
      }
      const std::string ahead = ReportOfRun(dir / "ahead", preview, true);
      const std::string inTurn = ReportOfRun(dir / "inTurn", preview, false);
      // The texts can be compared although the directories differ, since the report shows paths
      // relative to the root.
      EXPECT_EQ(ahead, inTurn) << c.what << (preview ? ", previewed" : "");
      EXPECT_EQ(Snapshot(dir / "ahead"), Snapshot(dir / "inTurn"))
          << c.what << (preview ? ", previewed" : "");
    }
  }
}

// A reading begun before the run changed a file is not taken; one begun after is.
TEST(AircraftReadAhead, TakesNoReadingBegunBeforeAChange) {
  TempDir dir;
  std::vector<std::string> folders;
  for (int i = 0; i < 200; ++i) {
    const std::string name = "AC" + std::to_string(100 + i);
    Aircraft(dir.path(), name, "old.wav");
    folders.push_back(RootOf(dir / "Objects/Aircraft" / name));
  }
  // All folders hold old.wav before the read-ahead is built, so a reading begun before the change
  // can carry no other name.
  AircraftReadAhead readAhead(folders);
  // Fewer than two threads excuses an absent reading; that includes 0, which the library returns
  // when it cannot tell.
  ASSERT_TRUE(readAhead.Take(0).has_value() || std::thread::hardware_concurrency() < 2);
  {
    // The hold lasts to the end of this block: the files are rewritten and Changed is called under
    // it, in the order HeldChanges uses, and the readers go on before the readings are taken.
    const AircraftReadAhead::Hold hold(readAhead);
    for (std::size_t i = 1; i < folders.size(); ++i) {
      Sounds(dir / "Objects/Aircraft" / ("AC" + std::to_string(100 + i)) / "data.dat", "new.wav",
             "");
    }
    readAhead.Changed();
  }
  for (std::size_t i = 1; i < folders.size(); ++i) {
    const std::optional<AircraftFilesRead> read = readAhead.Take(i);
    // No reading is a valid answer, as the run then reads the folder itself. What must not come
    // back is one with old.wav.
    if (!read) continue;
    ASSERT_TRUE(read->complete) << i;
    EXPECT_EQ(read->sounds.engine, "new.wav") << i;
  }
}

}  // namespace
