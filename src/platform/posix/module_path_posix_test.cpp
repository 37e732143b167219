#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/module_path.h"

namespace {

TEST(ModulePath, IsTheRealExecutableInWindowsForm) {
  const std::string path = platform::ModuleFilePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.find('/'), std::string::npos);
  std::string posix = path;
  std::replace(posix.begin(), posix.end(), '\\', '/');
  EXPECT_TRUE(std::filesystem::equivalent(posix, "/proc/self/exe"));
}

}  // namespace
