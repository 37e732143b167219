// The run works on the installation as it leaves it, in memory, and writes once at its end. It
// must end exactly as registering one aircraft after the other on the disk does, also where one
// aircraft's step changes what a later one reads; until its commit it changes nothing; and its
// preview tells what the run tells.
#include "soundsetup/sound_setup_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "catalog/catalog_archive.h"
#include "save_per_aircraft.h"
#include "support/catalog_writer.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProductPath;
using testing_support::Snapshot;
using testing_support::StampedSnapshot;
using testing_support::TempDir;
using testing_support::WriteBytes;

std::string RootOf(const fs::path& root) { return ProductPath(root) + "\\"; }

void Settings(const fs::path& folder, const std::string& dataFile) {
  WriteBytes(folder / (folder.filename().string() + ".ini"),
             "[AircraftData]\r\nAircraftDataFile=" + dataFile + "\r\n");
}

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

// The verbose report of a run over the installation under root, committed or previewed. A run
// changes nothing before its commit, and a preview nothing at all.
std::string ReportOfRun(const fs::path& root, bool preview) {
  CChangeReport report(RootOf(root), true);
  CSoundSetupRun run(RootOf(root), report);
  const testing_support::StampedTree before = StampedSnapshot(root);
  run.ProvisionSoundList();
  run.RegisterEveryAircraft();
  run.Finish();
  EXPECT_EQ(StampedSnapshot(root), before) << "changed before the commit";
  if (!preview) run.Commit();
  return report.Text();
}

// The reference: the list restored from the catalog when it is missing, then every aircraft
// registered on its own, each saving the list.
void RestoreAndSavePerAircraft(const fs::path& root) {
  if (!fs::exists(root / "flight/soundlist.ini") && fs::exists(root / "flight/flightdata.cat")) {
    CCatalogArchive catalog;
    catalog.Open(ProductPath(root / "flight/flightdata.cat"));
    catalog.Extract("soundlist.ini", RootOf(root / "flight"));
    catalog.Close();
  }
  SavePerAircraft(RootOf(root));
}

// A folder that is another folder (or the flight folder) by a link, in both copies.
void LinkFolders(const fs::path& root, const std::string& link, const std::string& target) {
  std::error_code error;
  fs::create_directory_symlink(root / target, root / link, error);
}

TEST(SoundSetupRun, EndsAsRegisteringOneAircraftAfterTheOther) {
  const struct Case {
    const char* what;
    std::function<bool(const fs::path&)> layOut;  // false when the system cannot make it
    // Folder links, made again in the copy: link, target, relative to the root.
    std::vector<std::pair<std::string, std::string>> links = {};
  } cases[] = {
      {"three hundred aircraft, every third reading another's data file",
       [](const fs::path& root) {
         WriteBytes(root / "flight/soundlist.ini", "[SoundList]\r\nSoundFile001=stock.wav\r\n");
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
         fs::create_directories(root / "flight");
         for (int i = 0; i < 20; ++i) Aircraft(root, "AC" + std::to_string(10 + i), "e.wav");
         return true;
       }},
      {"the list as the data file of several aircraft, each after registrations",
       [](const fs::path& root) {
         WriteBytes(root / "flight/soundlist.ini",
                    "[SoundList]\r\nSoundFile001=stock.wav\r\n\r\n[Sound]\r\n"
                    "EngineSoundName=from_the_list.wav\r\n");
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
         return true;
       },
       {{"Objects/Aircraft/B", "Objects/Aircraft/Z"}}},
      {"an empty list deleted as the data file of a folder linked to flight, made again later",
       [](const fs::path& root) {
         WriteBytes(root / "flight/soundlist.ini", "");
         WriteBytes(root / "flight/Link.ini",
                    "[AircraftData]\r\nAircraftDataFile=SOUNDLIST.ini\r\n");
         Aircraft(root, "A", "");
         Aircraft(root, "Z", "z.wav", "zb.wav");
         return true;
       },
       {{"Objects/Aircraft/Link", "flight"}}},
      {"the settings file of a folder linked to flight is the list, in another letter case",
       [](const fs::path& root) {
         WriteBytes(root / "flight/SoundList.ini",
                    "[SoundList]\r\nSoundFile001=stock.wav\r\n\r\n[AircraftData]\r\n"
                    "AircraftDataFile=..\\..\\..\\flight\\SOUNDLIST.INI\r\n\r\n"
                    "[Sound]\r\nEngineSoundName=listed.wav\r\n");
         Aircraft(root, "A", "a.wav");
         Aircraft(root, "Z", "z.wav");
         return true;
       },
       {{"Objects/Aircraft/soundlist", "flight"}}},
      {"the list restored from the catalog, read as a data file and by a link",
       [](const fs::path& root) {
         WriteBytes(
             root / "flight/flightdata.cat",
             testing_support::WriteCatalog({{"soundlist.ini",
                                             "[SoundList]\r\nSoundFile001=stock.wav\r\n\r\n[Sound]"
                                             "\r\nEngineSoundName=restored.wav\r\n"}}));
         Aircraft(root, "A", "a.wav");
         Settings(root / "Objects/Aircraft/B", "..\\..\\..\\flight\\soundlist.ini");
         Aircraft(root, "C", "c.wav", "cb.wav");
         return true;
       },
       {{"Objects/Aircraft/soundlist", "flight"}}},
      {"a missing settings file made by one folder and read through a link by the next",
       [](const fs::path& root) {
         WriteBytes(root / "flight/soundlist.ini", "");
         fs::create_directories(root / "Objects/Aircraft/Y");
         WriteBytes(root / "Objects/Aircraft/Y/X.ini",
                    "[AircraftData]\r\nAircraftDataFile=Y.ini\r\n");
         Aircraft(root, "Z", "z.wav");
         return true;
       },
       {{"Objects/Aircraft/X", "Objects/Aircraft/Y"}}},
  };
  for (const Case& c : cases) {
    for (const bool preview : {false, true}) {
      TempDir dir;
      if (!c.layOut(dir / "run")) continue;
      fs::copy(dir / "run", dir / "inTurn", fs::copy_options::recursive);
      bool linked = true;
      for (const auto& [link, target] : c.links) {
        LinkFolders(dir / "run", link, target);
        LinkFolders(dir / "inTurn", link, target);
        linked = linked && fs::is_symlink(dir / "run" / link);
      }
      if (!linked) continue;
      const testing_support::Tree before = Snapshot(dir / "run");
      const std::string run = ReportOfRun(dir / "run", preview);
      RestoreAndSavePerAircraft(dir / "inTurn");
      if (preview) {
        EXPECT_EQ(Snapshot(dir / "run"), before) << c.what << ", previewed";
        // What the preview tells is what the run tells.
        fs::copy(dir / "run", dir / "again",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        for (const auto& [link, target] : c.links) {
          fs::remove(dir / "again" / link);
          LinkFolders(dir / "again", link, target);
        }
        EXPECT_EQ(run, ReportOfRun(dir / "again", false)) << c.what;
      } else {
        EXPECT_EQ(Snapshot(dir / "run"), Snapshot(dir / "inTurn")) << c.what;
      }
    }
  }
}

// The temporary file of a save that a killed run left is removed by the next run, which writes
// there; a preview, which writes nothing, leaves it.
TEST(SoundSetupRun, TheCommitRemovesWhatAKilledSaveLeft) {
  TempDir dir;
  WriteBytes(dir / "flight/soundlist.ini", "[SoundList]\r\nSoundFile001=stock.wav\r\n");
  WriteBytes(dir / "flight/soundlist.ini.soundsetup-k1LLed.tmp", "[SoundList]\r\nSoundFi");
  Aircraft(dir.path(), "A", "stock.wav");
  const std::set<std::string> before = testing_support::FileNames(dir / "flight");
  ReportOfRun(dir.path(), true);
  EXPECT_EQ(testing_support::FileNames(dir / "flight"), before);
  ReportOfRun(dir.path(), false);
  EXPECT_EQ(testing_support::FileNames(dir / "flight"), std::set<std::string>{"soundlist.ini"});
}

}  // namespace
