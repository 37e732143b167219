#include "app/sound_setup_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "paths/install_root.h"
#include "platform/change_failure.h"
#include "platform/fault_injection.h"
#include "soundsetup/sound_setup_run.h"
#include "support/module_path_override.h"
#include "support/temp_dir.h"
#include "support/working_folder.h"
#include "tools/sample_catalog.h"

namespace {

using testing_support::ModulePathOverride;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::Snapshot;
using testing_support::TempDir;
using testing_support::Tree;
using testing_support::WorkingFolder;
using testing_support::WriteBytes;

// When the system cannot tell where the program lies, no installation is known: the phases
// change nothing, least of all the installation that the working folder holds.
TEST(SoundSetupApp, WithoutAnInstallationRootThePhasesTouchNothing) {
  TempDir other;
  WriteBytes(other / "flight/flightdata.cat", sample_catalog::Archive());
  WriteBytes(other / "Objects/Aircraft/F16/F16.ini",
             "[AircraftData]\r\nAircraftDataFile=f16.dat\r\n");
  WriteBytes(other / "Objects/Aircraft/F16/f16.dat",
             "[Sound]\r\nEngineSoundName=f16_engine.wav\r\nAfterburnerSoundName=f16_ab.wav\r\n");
  WriteBytes(other / "Objects/Aircraft/Tornado/Tornado.ini",
             "[AircraftData]\r\nAircraftDataFile=tornado.dat\r\n");
  WriteBytes(other / "Objects/Aircraft/Tornado/tornado.dat", "");
  const Tree before = Snapshot(other.path());

  const WorkingFolder working(other.path());
  const testing_support::UnknownModulePath unknown;
  std::string root = "previous content";
  GetInstallRoot(root);
  EXPECT_EQ(root, "");

  CSoundSetupApp app;
  app.ProvisionSoundList();
  app.ScanAircraftFolders();
  app.RegisterAircraftSounds(".\\Objects\\Aircraft\\F16\\");
  app.RegisterAircraftSounds("Objects\\Aircraft\\Tornado\\");
  EXPECT_EQ(Snapshot(other.path()), before);
}

// What a run's phases leave at an installation root: the sound list as restored from the catalog,
// then after the registration of the aircraft in Objects\Aircraft\A\.
struct PhasesResult {
  std::string restored;
  std::string registered;
};

PhasesResult RunPhasesAt(const std::filesystem::path& folder) {
  WriteBytes(folder / "flight/flightdata.cat", sample_catalog::Archive());
  WriteBytes(folder / "Objects/Aircraft/A/A.ini", "[AircraftData]\r\nAircraftDataFile=a.dat\r\n");
  WriteBytes(folder / "Objects/Aircraft/A/a.dat",
             "[Sound]\r\nEngineSoundName=a_engine.wav\r\nAfterburnerSoundName=a_ab.wav\r\n");
  const std::string root = ProductPath(folder) + "\\";
  const ModulePathOverride module(root + "soundsetup.exe");
  CSoundSetupApp app;
  PhasesResult result;
  app.ProvisionSoundList();
  if (std::filesystem::exists(folder / "flight/SOUNDLIST.INI")) {
    result.restored = ReadBytes(folder / "flight/SOUNDLIST.INI");
  }
  app.RegisterAircraftSounds(root + "Objects\\Aircraft\\A\\");
  if (std::filesystem::exists(folder / "flight/SOUNDLIST.INI")) {
    result.registered = ReadBytes(folder / "flight/SOUNDLIST.INI");
  }
  return result;
}

// The sound list is restored and saved at any root whose own paths work: on Windows the temporary
// file of a save, 32 characters longer than the list's path, once made every save fail from roots
// of 208 bytes on, while the list's path still fitted the 260-character limit.
TEST(SoundSetupApp, DeepRootsStillRestoreAndRegister) {
  TempDir dir;
  const PhasesResult reference = RunPhasesAt(dir / "short");
  ASSERT_NE(reference.restored, "");
  ASSERT_NE(reference.registered, reference.restored);

  struct Case {
    std::size_t rootLength;  // in bytes, with the closing backslash
    bool registers;          // false: the aircraft's own files lie beyond the path limit
  };
  std::vector<Case> cases = {{200, true}, {207, true}, {208, true},
                             {220, true}, {234, true}, {238, false}};
#ifndef _WIN32
  // Linux has no 260-byte limit: roots of several KiB keep working, up to where the list's path
  // still fits the 4,096 bytes that the system takes whole but its temporary file's would not.
  cases.push_back({1000, true});
  cases.push_back({3000, true});
  cases.push_back({4060, true});
#endif
  for (const Case& c : cases) {
    // Folders of 150 bytes, then one that makes up the rest; each with its backslash.
    std::filesystem::path folder = dir / "deep";
    std::size_t rest = c.rootLength - (ProductPath(folder).size() + 1);
    ASSERT_GT(rest, 50u);
    for (; rest > 201; rest -= 151) folder /= std::string(150, 'd');
    folder /= std::string(rest - 1, 'e');
    ASSERT_EQ(ProductPath(folder).size() + 1, c.rootLength);
    const PhasesResult result = RunPhasesAt(folder);
    EXPECT_EQ(result.restored, reference.restored) << c.rootLength;
    if (c.registers) {
      EXPECT_EQ(result.registered, reference.registered) << c.rootLength;
    }
    std::filesystem::remove_all(dir / "deep");
  }
}

// A run tells the run sequence that the system refused its changes for lack of rights only when it
// did: not when they were made, not when nothing was to change, not when the list is read-only or
// the refusal was of another kind. The installation is left as it was whenever a change failed.
TEST(SoundSetupApp, ARunTellsWhenItsChangesWereRefusedForLackOfRights) {
  const std::string aircraft = "[Sound]\r\nEngineSoundName=a_engine.wav\r\n";
  const struct {
    const char* what;
    bool registeredBefore;  // the list already holds the aircraft's sound
    bool readOnlyList;
    std::optional<platform::ChangeFailure> refusal;  // every change fails so, by the seam
    bool refusedForRights;
  } cases[] = {
      {"made", false, false, std::nullopt, false},
      {"refused for rights", false, false, platform::ChangeFailure::kLacksRights, true},
      {"refused otherwise", false, false, platform::ChangeFailure::kOther, false},
      {"read-only list", false, true, std::nullopt, false},
      {"nothing to change", true, false, platform::ChangeFailure::kLacksRights, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteBytes(dir / "Objects/Aircraft/A/A.ini", "[AircraftData]\r\nAircraftDataFile=a.dat\r\n");
    WriteBytes(dir / "Objects/Aircraft/A/a.dat", aircraft);
    WriteBytes(dir / "flight/soundlist.ini", "[SoundList]\r\n");
    if (c.registeredBefore) {
      const std::string root = ProductPath(dir.path()) + "\\";
      CSoundSetupApp app;
      ASSERT_FALSE(app.RunPhases(root, CSoundSetupRun::Untold(), true).refusedForRights);
    }
    if (c.readOnlyList) {
      std::filesystem::permissions(dir / "flight/soundlist.ini", std::filesystem::perms(0444));
    }
    const Tree before = Snapshot(dir.path());
    if (c.refusal) platform::fault::FailFrom(platform::fault::Step::kChange, 1, *c.refusal);
    CSoundSetupApp app;
    const RunOutcome outcome =
        app.RunPhases(ProductPath(dir.path()) + "\\", CSoundSetupRun::Untold(), true);
    platform::fault::Clear();
    EXPECT_EQ(outcome.refusedForRights, c.refusedForRights);
    const bool changes = !c.registeredBefore && !c.readOnlyList && !c.refusal;
    EXPECT_EQ(Snapshot(dir.path()) != before, changes);
  }
}

}  // namespace
