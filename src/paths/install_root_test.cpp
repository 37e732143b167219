#include "paths/install_root.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/module_path.h"
#include "support/module_path_override.h"
#include "support/temp_dir.h"
#include "support/working_folder.h"

namespace {

using platform::FolderLookup;
using testing_support::ModulePathOverride;
using testing_support::ProductPath;
using testing_support::TempDir;
using testing_support::WorkingFolder;
using testing_support::WriteBytes;

// The root chosen by SetInstallRoot, given back when the test ends however it ends.
class ChosenInstallRoot {
 public:
  explicit ChosenInstallRoot(std::string root) { SetInstallRoot(std::move(root)); }
  ~ChosenInstallRoot() { SetInstallRoot(std::string()); }
  ChosenInstallRoot(const ChosenInstallRoot&) = delete;
  ChosenInstallRoot& operator=(const ChosenInstallRoot&) = delete;
};

TEST(InstallRoot, IsTheExecutablesFolderWithItsClosingBackslash) {
  struct Case {
    const char* module;
    const char* root;
  } cases[] = {
      {"D:\\Games\\Sim\\soundsetup.exe", "D:\\Games\\Sim\\"},
      {"E:\\soundsetup.exe", "E:\\"},
      {"\\home\\player\\sim\\soundsetup", "\\home\\player\\sim\\"},
  };
  for (const Case& c : cases) {
    const ModulePathOverride module(c.module);
    std::string root = "previous content";
    GetInstallRoot(root);
    EXPECT_EQ(root, c.root) << c.module;
  }
}

TEST(InstallRoot, ADeepInstallationStillGetsItsWholeFolder) {
  const std::string folder = "\\" + std::string(300, 'x') + "\\" + std::string(40, 'y') + "\\";
  const ModulePathOverride module(folder + "soundsetup.exe");
  std::string root;
  GetInstallRoot(root);
  EXPECT_EQ(root, folder);
}

TEST(InstallRoot, OfTheRealExecutableIsAFullFolderPath) {
  std::string root;
  GetInstallRoot(root);
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.back(), '\\');
  EXPECT_NE(platform::ModuleFilePath().rfind(root, 0), std::string::npos);
}

// The folder that the player names takes the executable's place, for every caller, until the
// choice is taken back; also when the system cannot tell the executable's path.
TEST(InstallRoot, IsTheChosenFolderOnceOneIsChosen) {
  std::string root;
  {
    const ModulePathOverride module("D:\\Games\\Sim\\soundsetup.exe");
    {
      const ChosenInstallRoot chosen("E:\\Other Sim\\");
      GetInstallRoot(root);
      EXPECT_EQ(root, "E:\\Other Sim\\");
      GetInstallRoot(root);
      EXPECT_EQ(root, "E:\\Other Sim\\");
    }
    GetInstallRoot(root);
    EXPECT_EQ(root, "D:\\Games\\Sim\\");
  }
  const testing_support::UnknownModulePath unknown;
  const ChosenInstallRoot chosen("E:\\Other Sim\\");
  GetInstallRoot(root);
  EXPECT_EQ(root, "E:\\Other Sim\\");
}

// A folder named relative to the working folder, or in full, with or without separators at its
// end, gives the full folder path with one closing backslash; anything that is no folder gives
// why, and the root stays as it was.
TEST(InstallRoot, OfANamedFolderIsItsFullPathWithItsClosingBackslash) {
  TempDir dir;
  WriteBytes(dir / "Sim/flight/soundlist.ini", "");
  const std::string sim = ProductPath(dir / "Sim") + "\\";
  const WorkingFolder working(dir.path());
  struct Case {
    std::string dir;
    FolderLookup lookup;
    std::string root;
  } cases[] = {
      {"Sim", FolderLookup::kFolder, sim},
      {"Sim/", FolderLookup::kFolder, sim},
      {"./Sim//", FolderLookup::kFolder, sim},
      {"Sim/flight/..", FolderLookup::kFolder, sim},
      {(dir / "Sim").string(), FolderLookup::kFolder, sim},
      {".", FolderLookup::kFolder, ProductPath(dir.path()) + "\\"},
      {"Sim/flight/soundlist.ini", FolderLookup::kNotAFolder, "previous"},
      {"Missing", FolderLookup::kMissing, "previous"},
      {"Sim/Missing/flight", FolderLookup::kMissing, "previous"},
      {"", FolderLookup::kMissing, "previous"},
  };
  for (const Case& c : cases) {
    std::string root = "previous";
    EXPECT_EQ(InstallRootOfFolder(c.dir, root), c.lookup) << c.dir;
    EXPECT_EQ(root, c.root) << c.dir;
  }
}

}  // namespace
