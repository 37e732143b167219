#include "soundsetup/sound_list_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "save_per_aircraft.h"
#include "soundsetup/aircraft_folder_scan.h"
#include "soundsetup/sound_setup_run.h"
#include "support/failing_allocations.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::Snapshot;
using testing_support::TempDir;
using testing_support::WriteBytes;

const std::string kStockList =
    "[SoundList]\r\nSoundFile001=stock.wav\r\n\r\n[stock.wav]\r\nMaxDist=900.00\r\n\r\n";

// An aircraft folder whose data file data.dat names engine and afterburner.
void LayOutAircraft(const fs::path& root, const std::string& name, const std::string& engine,
                    const std::string& afterburner) {
  const fs::path folder = root / "Objects" / "Aircraft" / name;
  WriteBytes(folder / (name + ".ini"), "[AircraftData]\r\nAircraftDataFile=data.dat\r\n");
  WriteBytes(folder / "data.dat", "[Sound]\r\nEngineSoundName=" + engine +
                                      "\r\nAfterburnerSoundName=" + afterburner + "\r\n");
}

std::string RootOf(const fs::path& root) { return ProductPath(root) + "\\"; }

// The run of the program: one list for every aircraft, saved at the end.
int RunOnce(const fs::path& root) {
  CSoundSetupRun run(RootOf(root));
  run.RegisterEveryAircraft();
  return run.Commit();
}

// The reference: a load, a registration and a save of the list for every aircraft in turn.
void RegisterEachAircraftAlone(const fs::path& root) { SavePerAircraft(RootOf(root)); }

// The list is written once, when the run finishes; a second run on the result writes nothing.
TEST(SoundListRun, WritesTheListOnceAfterTheLastAircraft) {
  TempDir dir;
  WriteBytes(dir / "run/flight/soundlist.ini", kStockList);
  LayOutAircraft(dir / "run", "A", "a_engine.wav", "a_burner.wav");
  LayOutAircraft(dir / "run", "B", "stock.wav", "");
  fs::copy(dir / "run", dir / "each", fs::copy_options::recursive);
  const fs::path list = dir / "run/flight/soundlist.ini";
  const auto yesterday = fs::last_write_time(list) - std::chrono::hours(24);
  fs::last_write_time(list, yesterday);

  CSoundSetupRun run(RootOf(dir / "run"));
  ScanAircraftFolders(RootOf(dir / "run"), [&](const std::string& folderPath) {
    run.RegisterAircraftSounds(folderPath);
    EXPECT_EQ(ReadBytes(list), kStockList) << "written before the run ends";
    EXPECT_EQ(fs::last_write_time(list), yesterday);
  });
  EXPECT_EQ(run.Commit(), 1);
  RegisterEachAircraftAlone(dir / "each");
  EXPECT_EQ(Snapshot(dir / "run"), Snapshot(dir / "each"));
  EXPECT_NE(ReadBytes(list), kStockList);

  fs::last_write_time(list, yesterday);
  EXPECT_EQ(RunOnce(dir / "run"), 1);
  EXPECT_EQ(fs::last_write_time(list), yesterday) << "a second run wrote the list again";
}

// A text that would not read back as itself (a blank kept before a NUL) stays as the last
// aircraft's save writes it: only a load for another aircraft would read it again. Whether it
// stands in the list already or comes with the last aircraft's sounds.
TEST(SoundListRun, TheLastSaveKeepsATextThatWouldNotReadBack) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string list;
    std::string engine;
    std::string afterburner;
    std::string expectedEntry;
  };
  const Case cases[] = {
      {"in the list", "[SoundList]\r\nSoundFile001=A \0junk\r\n[A ]\r\nPriority=LOW\r\n"s, "JET",
       "AB", "SoundFile001=A \r\n"},
      {"from the data file", kStockList, "JET", "AB \0"s, "SoundFile003=AB \r\n"},
      {"a tab, from the data file", kStockList, "JET\t\0"s, "", "SoundFile002=JET\t\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteBytes(dir / "run/flight/soundlist.ini", c.list);
    LayOutAircraft(dir / "run", "A", c.engine, c.afterburner);
    fs::copy(dir / "run", dir / "each", fs::copy_options::recursive);
    EXPECT_EQ(RunOnce(dir / "run"), 1) << c.what;
    RegisterEachAircraftAlone(dir / "each");
    EXPECT_EQ(Snapshot(dir / "run"), Snapshot(dir / "each")) << c.what;
    EXPECT_NE(ReadBytes(dir / "run/flight/soundlist.ini").find(c.expectedEntry), std::string::npos)
        << c.what;
  }
}

// Another program that changes the list while the run holds it loses nothing: the run's
// registrations are made again on what it left.
TEST(SoundListRun, RegistersAgainOnAnotherProgramsChange) {
  const std::string changed =
      "[SoundList]\r\nSoundFile001=other.wav\r\nSoundFile002=a_engine.wav"
      "\r\n\r\n[Listener]\r\nDistanceFactor=1.0\r\n\r\n";
  TempDir dir;
  WriteBytes(dir / "run/flight/soundlist.ini", kStockList);
  LayOutAircraft(dir / "run", "A", "a_engine.wav", "a_burner.wav");
  LayOutAircraft(dir / "run", "B", "b_engine.wav", "stock.wav");
  fs::copy(dir / "run", dir / "each", fs::copy_options::recursive);
  WriteBytes(dir / "each/flight/soundlist.ini", changed);

  CSoundSetupRun run(RootOf(dir / "run"));
  run.RegisterEveryAircraft();
  WriteBytes(dir / "run/flight/soundlist.ini", changed);
  EXPECT_EQ(run.Commit(), 1);
  RegisterEachAircraftAlone(dir / "each");
  EXPECT_EQ(Snapshot(dir / "run"), Snapshot(dir / "each"));
  EXPECT_NE(ReadBytes(dir / "run/flight/soundlist.ini").find("[Listener]"), std::string::npos);
}

// Another program that leaves the list so that it no longer reads to its end: the list stays as
// that program left it, and the run says that its registrations are not in it.
TEST(SoundListRun, ADroppedRegistrationIsAFailure) {
  const std::string broken = "[SoundList]\r\nSoundFile001=other.wav\r\n[Open";
  TempDir dir;
  WriteBytes(dir / "flight/soundlist.ini", kStockList);
  LayOutAircraft(dir.path(), "A", "a_engine.wav", "a_burner.wav");
  CChangeReport report(RootOf(dir.path()));
  CSoundSetupRun run(RootOf(dir.path()), report);
  run.RegisterEveryAircraft();
  WriteBytes(dir / "flight/soundlist.ini", broken);
  EXPECT_EQ(run.Commit(), 0);
  EXPECT_EQ(ReadBytes(dir / "flight/soundlist.ini"), broken);
  ASSERT_EQ(report.Failures().size(), 2u);
  EXPECT_TRUE(report.Failures()[0].starts_with("could not read flight/soundlist.ini: "))
      << report.Failures()[0];
  EXPECT_TRUE(report.Failures()[1].starts_with("could not save flight/soundlist.ini: "))
      << report.Failures()[1];
}

// What the run reports is what its save changed in the list that it saved over: the other
// program's entries and the player's value that the other program removed are not the run's.
TEST(SoundListRun, ReportsItsOwnChangesOnAnotherProgramsChange) {
  TempDir dir;
  WriteBytes(dir / "flight/soundlist.ini", kStockList);
  LayOutAircraft(dir.path(), "A", "a_engine.wav", "a_burner.wav");
  LayOutAircraft(dir.path(), "B", "b_engine.wav", "stock.wav");

  CChangeReport report(RootOf(dir.path()));
  CSoundSetupRun run(RootOf(dir.path()), report);
  run.RegisterEveryAircraft();
  WriteBytes(dir / "flight/soundlist.ini",
             "[SoundList]\r\nSoundFile001=other.wav\r\nSoundFile002=a_engine.wav\r\n\r\n");
  EXPECT_EQ(run.Commit(), 1);
  EXPECT_EQ(report.Text(),
            "added [SoundList] SoundFile003=a_burner.wav\n"
            "added [SoundList] SoundFile004=b_engine.wav\n"
            "added [SoundList] SoundFile005=stock.wav\n"
            "defaults [a_engine.wav]\n"
            "defaults [a_burner.wav]\n"
            "defaults [b_engine.wav]\n"
            "defaults [stock.wav]\n"
            "summary: 3 entries added, 4 sections given the defaults, 0 values reset, "
            "0 files created, 0 files deleted\n");
}

// An aircraft whose registration runs out of memory at any point leaves the list as the aircraft
// before it left it, and the next aircraft is still registered.
TEST(SoundListRun, AnAircraftThatRunsOutOfMemoryLeavesTheListAsTheOneBefore) {
  TempDir dir;
  WriteBytes(dir / "expected/flight/soundlist.ini", kStockList);
  LayOutAircraft(dir / "expected", "A", "a_engine.wav", "a_burner.wav");
  LayOutAircraft(dir / "expected", "C", "c_engine.wav", "stock.wav");
  RegisterEachAircraftAlone(dir / "expected");
  const std::string expected = ReadBytes(dir / "expected/flight/soundlist.ini");

  std::size_t failures = 0;
  for (std::size_t count = 1;; ++count) {
    const fs::path root = dir / ("run" + std::to_string(count));
    WriteBytes(root / "flight/soundlist.ini", kStockList);
    CStagedInstallation installation;
    CSoundListRun soundList(RootOf(root), installation, CSoundSetupRun::Untold());
    soundList.Register({"a_engine.wav", "a_burner.wav"});
    {
      const testing_support::FailingAllocation failing(count);
      soundList.Register({"b_engine.wav", "b_burner.wav"});
    }
    const bool failed = testing_support::AllocationFailed();
    soundList.Register({"c_engine.wav", "stock.wav"});
    ASSERT_EQ(soundList.Finish(), 1);
    ASSERT_TRUE(installation.Commit(soundList.Path(), CSoundSetupRun::Untold()));
    if (!failed) break;
    ++failures;
    EXPECT_EQ(ReadBytes(root / "flight/soundlist.ini"), expected) << "failing allocation " << count;
    fs::remove_all(root);
  }
  EXPECT_GE(failures, 1u) << "the registration allocates, and each of its allocations may fail";
}

// A save that fails leaves the list as it was, and no temporary file beside it.
TEST(SoundListRun, AFailedSaveLeavesTheListAsItWas) {
  TempDir dir;
  WriteBytes(dir / "flight/soundlist.ini", kStockList);
  LayOutAircraft(dir.path(), "A", "a_engine.wav", "a_burner.wav");
  platform::fault::FailAt(platform::fault::Step::kWrite, 1);
  EXPECT_EQ(RunOnce(dir.path()), 0);
  platform::fault::Clear();
  EXPECT_EQ(ReadBytes(dir / "flight/soundlist.ini"), kStockList);
  EXPECT_EQ(testing_support::FileNames(dir / "flight"), std::set<std::string>{"soundlist.ini"});
}

// Files of an aircraft that are the list by another path see it as the saves for every aircraft
// before would have left it.
TEST(SoundListRun, AnAircraftFileThatIsTheListSeesItAsSavedForTheAircraftBefore) {
  const struct Case {
    const char* what;
    std::function<bool(const fs::path&)> layOut;  // false when the system cannot make it
  } cases[] = {
      {"the data file named after the list",
       [](const fs::path& root) {
         WriteBytes(root / "Objects/Aircraft/B/B.ini",
                    "[AircraftData]\r\nAircraftDataFile=..\\..\\..\\flight\\soundlist.ini\r\n");
         return true;
       }},
      {"a settings file that is the list through a hard link",
       [](const fs::path& root) {
         fs::create_directories(root / "Objects/Aircraft/B");
         std::error_code error;
         fs::create_hard_link(root / "flight/soundlist.ini", root / "Objects/Aircraft/B/B.ini",
                              error);
         return !error;
       }},
      {"an empty list that is the data file of a linked folder",
       [](const fs::path& root) {
         WriteBytes(root / "flight/soundlist.ini", "");
         WriteBytes(root / "flight/flight.ini",
                    "[AircraftData]\r\nAircraftDataFile=soundlist.ini\r\n");
         std::error_code error;
         fs::create_directory_symlink(root / "flight", root / "Objects/Aircraft/flight", error);
         return !error;
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteBytes(dir / "run/flight/soundlist.ini", kStockList);
    LayOutAircraft(dir / "run", "A", "a_engine.wav", "");
    LayOutAircraft(dir / "run", "C", "c_engine.wav", "c_burner.wav");
    if (!c.layOut(dir / "run")) continue;
    fs::copy(dir / "run", dir / "each",
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    if (fs::is_symlink(dir / "run/Objects/Aircraft/flight")) {
      fs::remove(dir / "each/Objects/Aircraft/flight");
      fs::create_directory_symlink(dir / "each/flight", dir / "each/Objects/Aircraft/flight");
    }
    EXPECT_EQ(RunOnce(dir / "run"), 1) << c.what;
    RegisterEachAircraftAlone(dir / "each");
    EXPECT_EQ(ReadBytes(dir / "run/flight/soundlist.ini"),
              ReadBytes(dir / "each/flight/soundlist.ini"))
        << c.what;
    EXPECT_EQ(Snapshot(dir / "run/flight"), Snapshot(dir / "each/flight")) << c.what;
  }
}

}  // namespace
