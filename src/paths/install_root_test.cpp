#include "paths/install_root.h"

#include <gtest/gtest.h>

#include "platform/module_path.h"
#include "support/module_path_override.h"

namespace {

using testing_support::ModulePathOverride;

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

}  // namespace
