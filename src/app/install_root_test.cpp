/*
 * Checks that GetInstallRoot gives the module path up to and including its last backslash. Two
 * tests set the module path themselves and the last reads the running executable's own. That
 * setting outlives a test's body, so the fixture's destructor sets it again after each test.
 */
#include "app/install_root.h"

#include <gtest/gtest.h>

#include "platform/module_path.h"

namespace {

class InstallRoot : public ::testing::Test {
 protected:
  ~InstallRoot() override { platform::SetModuleFilePathForTesting(""); }
};

TEST_F(InstallRoot, IsTheExecutablesFolderWithItsClosingBackslash) {
  struct Case {
    const char* module;
    const char* root;
  } cases[] = {
      {"D:\\Games\\Sim\\soundsetup.exe", "D:\\Games\\Sim\\"},
      {"E:\\soundsetup.exe", "E:\\"},
      {"\\home\\player\\sim\\soundsetup", "\\home\\player\\sim\\"},
  };
  for (const Case& c : cases) {
    platform::SetModuleFilePathForTesting(c.module);
    // Starting with old text shows that the root replaces the string's content instead of being
    // appended to it.
    std::string root = "previous content";
    GetInstallRoot(root);
    EXPECT_EQ(root, c.root) << c.module;
  }
}

TEST_F(InstallRoot, ADeepInstallationStillGetsItsWholeFolder) {
  // 1 + 300 + 1 + 40 + 1 = 343 characters, more than Windows' MAX_PATH of 260, so a root cut to
  // that length would fail the comparison.
  const std::string folder = "\\" + std::string(300, 'x') + "\\" + std::string(40, 'y') + "\\";
  platform::SetModuleFilePathForTesting(folder + "soundsetup.exe");
  std::string root;
  GetInstallRoot(root);
  EXPECT_EQ(root, folder);
}

TEST_F(InstallRoot, OfTheRealExecutableIsAFullFolderPath) {
  std::string root;
  GetInstallRoot(root);
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.back(), '\\');
  // rfind from position 0 can match only at index 0, which makes this a test that the root is a
  // prefix of the module path.
  EXPECT_NE(platform::ModuleFilePath().rfind(root, 0), std::string::npos);
}

}  // namespace
