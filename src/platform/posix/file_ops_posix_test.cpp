#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/file_ops.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

class FileOpsPosix : public testing::Test {
 protected:
  std::set<std::string> Listing() const { return testing_support::FileNames(m_dir.path()); }

  TempDir m_dir;
};

// The tests run as root on the build machines: exactly the user whom the permission bits alone
// would not stop.
TEST_F(FileOpsPosix, AFileWithoutAnyWriteBitIsReadOnlyForEveryUser) {
  struct Case {
    mode_t mode;
    bool writable;
  } cases[] = {
      {0444, false}, {0400, false}, {0555, false}, {0000, false},
      {0644, true},  {0600, true},  {0200, true},
  };
  for (const Case& c : cases) {
    const std::filesystem::path list = m_dir / "soundlist.ini";
    const std::filesystem::path empty = m_dir / "tornado.dat";
    WriteBytes(list, "[SoundList]\r\n");
    WriteBytes(empty, "");
    ASSERT_EQ(::chmod(list.c_str(), c.mode), 0);
    ASSERT_EQ(::chmod(empty.c_str(), c.mode), 0);

    EXPECT_EQ(platform::ReplaceFileContents(ProductPath(list), "new"), c.writable)
        << std::oct << c.mode;
    EXPECT_EQ(ReadBytes(list), c.writable ? "new" : "[SoundList]\r\n") << std::oct << c.mode;
    EXPECT_EQ(platform::RemoveFile(ProductPath(empty)), c.writable) << std::oct << c.mode;
    const std::set<std::string> left = c.writable
                                           ? std::set<std::string>{"soundlist.ini"}
                                           : std::set<std::string>{"soundlist.ini", "tornado.dat"};
    EXPECT_EQ(Listing(), left) << std::oct << c.mode;

    struct stat info;
    ASSERT_EQ(::stat(list.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode) << "the list keeps the bits its owner gave it";
    ::chmod(list.c_str(), 0644);
    std::filesystem::remove(empty);
  }
}

}  // namespace
