/*
 * Runs the provisioning step on temporary installations and compares the whole folder tree before
 * and after. Each test walks a table of cases: it clears the game folder, lays out files, takes a
 * snapshot, calls Run and compares again. A present list and an unusable catalog must both leave
 * the tree unchanged, while a missing list with a good catalog must add exactly one file. Since
 * the cases of a test share one root, the clearing at the top of each loop keeps them independent.
 */
#include "soundsetup/sound_list_provisioning.h"

#include "soundsetup/sound_setup_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/catalog_writer.h"
#include "support/temp_dir.h"
#include "tools/sample_catalog.h"

namespace {

using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::Snapshot;
using testing_support::TempDir;
using testing_support::Tree;
using testing_support::WriteBytes;
using testing_support::WriteCatalog;

// A fixture installation.
class Provisioning : public ::testing::Test {
 protected:
  // The trailing backslash is required of an installation root. The tests look at the disk only
  // after Commit, so they judge the finished run rather than the step alone.
  void Run() {
    CSoundSetupRun run(ProductPath(m_root.path()) + "\\");
    run.ProvisionSoundList();
    run.Commit();
  }

  TempDir m_root;
};

TEST_F(Provisioning, APresentSoundListIsKeptAndTheCatalogLeftAlone) {
  // The catalog's sound list differs from every present one: restoring would show.
  struct Case {
    const char* label;
    const char* path;
    const char* content;  // null: a folder
  };
  const Case cases[] = {
      {"empty file", "flight/soundlist.ini", ""},
      {"damaged file", "flight/soundlist.ini", "\x1A\xFF[Sound"},
      {"upper-case name", "flight/SOUNDLIST.INI", "[SoundList]\r\nSoundFile001=Mine.wav\r\n"},
      {"mixed-case folder name", "Flight/SoundList.Ini", "[SoundList]\r\n"},
      {"a folder of that name", "flight/soundlist.ini", nullptr},
  };
  for (const Case& c : cases) {
    // Both spellings are removed because a case-sensitive file system would keep them as two
    // folders; remove_all accepts a path that does not exist.
    std::filesystem::remove_all(m_root / "flight");
    std::filesystem::remove_all(m_root / "Flight");
    // An empty string still writes a file of zero bytes; only null makes a folder.
    if (c.content != nullptr) {
      WriteBytes(m_root / c.path, c.content);
    } else {
      std::filesystem::create_directories(m_root / c.path);
    }
    const std::filesystem::path folder = m_root / c.path;
    // The catalog goes beside the list, in the folder as this case spells it, so a usable source
    // is there and only the present entry can prevent restoring.
    WriteBytes(folder.parent_path() / "flightdata.cat", sample_catalog::Archive());
    const Tree before = Snapshot(m_root.path());
    Run();
    EXPECT_EQ(Snapshot(m_root.path()), before) << c.label;
  }
}

TEST_F(Provisioning, AMissingSoundListIsRestoredFromTheCatalog) {
  struct Case {
    const char* folder;
    const char* catalog;
  };
  // The game's folders may be spelled in any case; the restored file lands beside the catalog.
  const Case cases[] = {{"flight", "flightdata.cat"}, {"Flight", "FlightData.CAT"}};
  for (const Case& c : cases) {
    std::filesystem::remove_all(m_root / "flight");
    std::filesystem::remove_all(m_root / "Flight");
    WriteBytes(m_root / c.folder / "pilots.ini", "[Pilot]\r\nCallsign=Viper\r\n");
    WriteBytes(m_root / c.folder / c.catalog, sample_catalog::Archive());
    // Taken before the run, then given the one expected addition, so a change to pilots.ini or the
    // catalog fails too.
    Tree expected = Snapshot(m_root.path());
    const std::string restored = std::string(c.folder) + "/SOUNDLIST.INI";
    expected[restored] = sample_catalog::StockSoundList();

    Run();
    EXPECT_EQ(Snapshot(m_root.path()), expected) << c.folder << "/" << c.catalog;

    // A later run finds the restored list, even with a catalog whose sound list differs.
    WriteBytes(m_root / c.folder / c.catalog,
               WriteCatalog({{"SoundList.ini", "[SoundList]\r\nSoundFile001=Other.wav\r\n"}}));
    // Taken again because the catalog was just replaced; the list in it is still the first one
    // restored.
    expected = Snapshot(m_root.path());
    Run();
    EXPECT_EQ(Snapshot(m_root.path()), expected) << c.folder << "/" << c.catalog;
  }
}

TEST_F(Provisioning, NothingToRestoreFromChangesNothing) {
  struct Case {
    const char* label;
    const char* catalogPath;  // null: no catalog
    std::string catalog;      // empty with a path: a folder of that name
  };
  const Case cases[] = {
      {"no flight folder", nullptr, ""},
      {"no catalog", "flight/pilots.ini", "[Pilot]\r\n"},
      {"catalog without a sound list", "flight/flightdata.cat",
       WriteCatalog({{"Theater.ini", "[Theater]\r\n"}, {"SoundList.bak", "[SoundList]\r\n"}})},
      {"catalog cut inside its directory", "flight/flightdata.cat",
       sample_catalog::Archive().substr(0, 40)},
      {"a folder in the catalog's place", "flight/flightdata.cat", ""},
  };
  // A null path creates nothing, a path with empty content a folder, anything else a file. The "no
  // catalog" case uses the path for pilots.ini, so that flight exists without a catalog.
  for (const Case& c : cases) {
    std::filesystem::remove_all(m_root / "flight");
    if (c.catalogPath != nullptr && c.catalog.empty()) {
      std::filesystem::create_directories(m_root / c.catalogPath);
    } else if (c.catalogPath != nullptr) {
      WriteBytes(m_root / c.catalogPath, c.catalog);
    }
    // Equality here also rules out an empty or partial SOUNDLIST.INI left by a failed restore.
    const Tree before = Snapshot(m_root.path());
    Run();
    EXPECT_EQ(Snapshot(m_root.path()), before) << c.label;
  }
}

}  // namespace
