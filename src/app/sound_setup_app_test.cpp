#include "app/sound_setup_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "paths/install_root.h"
#include "support/module_path_override.h"
#include "support/temp_dir.h"
#include "tools/sample_catalog.h"

namespace {

using testing_support::Snapshot;
using testing_support::TempDir;
using testing_support::Tree;
using testing_support::WriteBytes;

// Runs the test with the working folder in a folder of its own, as a player's shell may stand in
// another installation when the program starts.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder)
      : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(m_previous); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path m_previous;
};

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

}  // namespace
