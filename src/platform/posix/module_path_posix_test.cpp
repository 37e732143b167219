#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/module_path.h"
#include "posix/executable_file.h"

namespace {

// The test binary names itself as the system does: its file for starting it again, and the same
// file in Windows form as the module path.
TEST(ModulePath, IsTheRealExecutableInWindowsForm) {
  const std::string file = platform::posix::ExecutableFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.front(), '/');
  EXPECT_TRUE(std::filesystem::equivalent(file, "/proc/self/exe"));
  std::string windowsForm = file;
  std::replace(windowsForm.begin(), windowsForm.end(), '/', '\\');
  EXPECT_EQ(platform::ModuleFilePath(), windowsForm);
}

}  // namespace
