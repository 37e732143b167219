// A folder named on the command line, as the executable's folder is named: its real path, in
// Windows form and in the game's code page.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/folder_path.h"
#include "posix/ansi_code_page.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::FolderLookup;
using testing_support::ProductPath;
using testing_support::TempDir;

class FolderPathPosix : public testing::Test {
 protected:
  // Runs after each test, also one that a failed ASSERT cut short, so the page chosen in a test
  // body does not stay in force for the next one.
  ~FolderPathPosix() override { platform::posix::UseAnsiCodePageForTesting(0); }
  TempDir m_dir;
};

TEST_F(FolderPathPosix, IsTheRealPathInTheGamesCodePage) {
  platform::posix::UseAnsiCodePageForTesting(1252);
  // The bytes C3 A9 are é in UTF-8, as the disk holds it; the expected path below has the single
  // byte E9, its code in page 1252.
  fs::create_directories(m_dir / "Jeux \xC3\xA9t\xC3\xA9/Sim");
  fs::create_directories(m_dir / "\xD0\x96\xD1\x83\xD0\xBA");  // Жук: not in code page 1252
  fs::create_directory_symlink(m_dir / "Jeux \xC3\xA9t\xC3\xA9/Sim", m_dir / "link");
  testing_support::WriteBytes(m_dir / "file", "");
  fs::create_symlink(m_dir / "file", m_dir / "link to file");
  // A link to itself never resolves: realpath fails with ELOOP, which is neither a missing path
  // nor a file in the way. The name of 5000 characters reaches the same result by being too long
  // for the system.
  fs::create_symlink(m_dir / "loop", m_dir / "loop");
  const std::string real = ProductPath(m_dir.path()) + "\\Jeux \xE9t\xE9\\Sim";
  // The two kNotAFolder cases take different ways: "link to file" resolves and fails the type
  // check, while "file/Sim" already fails in realpath with ENOTDIR.
  struct Case {
    std::string path;
    FolderLookup lookup;
    std::string full;
  } cases[] = {
      {(m_dir / "Jeux \xC3\xA9t\xC3\xA9/Sim").string(), FolderLookup::kFolder, real},
      {(m_dir / "link").string(), FolderLookup::kFolder, real},
      {(m_dir / "link/").string(), FolderLookup::kFolder, real},
      {"/", FolderLookup::kFolder, "\\"},
      {(m_dir / "\xD0\x96\xD1\x83\xD0\xBA").string(), FolderLookup::kUnnamable, "previous"},
      {(m_dir / "link to file").string(), FolderLookup::kNotAFolder, "previous"},
      {(m_dir / "file/Sim").string(), FolderLookup::kNotAFolder, "previous"},
      {(m_dir / "Missing").string(), FolderLookup::kMissing, "previous"},
      {(m_dir / "loop").string(), FolderLookup::kUnreachable, "previous"},
      {(m_dir / std::string(5000, 'x')).string(), FolderLookup::kUnreachable, "previous"},
  };
  for (const Case& c : cases) {
    // A marker value, which shows that a failed lookup leaves the caller's string untouched.
    std::string full = "previous";
    EXPECT_EQ(platform::FullFolderPath(c.path, full), c.lookup) << c.path;
    EXPECT_EQ(full, c.full) << c.path;
  }
}

TEST_F(FolderPathPosix, BehindAFolderThatCannotBeSearchedIsUnreachable) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser searches every folder";
  fs::create_directories(m_dir / "locked/Sim");
  // Without the search bit, realpath fails with EACCES inside the folder. The mode is put back at
  // the end so that the temporary tree can be deleted by an ordinary user.
  ASSERT_EQ(::chmod((m_dir / "locked").c_str(), 0), 0);
  std::string full = "previous";
  EXPECT_EQ(platform::FullFolderPath((m_dir / "locked/Sim").string(), full),
            FolderLookup::kUnreachable);
  EXPECT_EQ(full, "previous");
  ::chmod((m_dir / "locked").c_str(), 0700);
}

}  // namespace
