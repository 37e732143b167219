#include "platform/disk_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "posix/ansi_code_page.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProductPath;
using testing_support::TempDir;
using testing_support::WriteBytes;

class DiskPathForCreate : public testing::Test {
 protected:
  ~DiskPathForCreate() override { platform::posix::UseAnsiCodePageForTesting(0); }
  TempDir dir;
};

// A file that a run would create is spelled as the creation names it: the folders as they stand,
// the name converted from the code page, or the entry that the creation would reuse.
TEST_F(DiskPathForCreate, SpellsTheExistingFoldersAndTheNameAsTheCreationWould) {
  platform::posix::UseAnsiCodePageForTesting(1252);
  const std::string eclair = "OBJECTS/Aircraft/\xC3\x89\x63lair";
  WriteBytes(dir / (eclair + "/DONN\xC3\x89\x45S.DAT"), "data");
  WriteBytes(dir / (eclair + "/f16.dat"), "data");
  fs::create_directories(dir / "OBJECTS/Aircraft/\xE8\xA1\xA8");
  const std::string root = ProductPath(dir.path());
  const std::string disk = dir.path().string() + "/";
  struct Case {
    std::string path;  // below the root, in code page 1252
    std::string created;
  } cases[] = {
      {"\\Objects\\Aircraft\\\xC9\x63lair\\\xC9\x63lair.ini",
       disk + eclair + "/\xC3\x89\x63lair.ini"},
      {"\\objects\\AIRCRAFT\\\xE9\x63LAIR\\donn\xE9\x65s.dat",
       disk + eclair + "/DONN\xC3\x89\x45S.DAT"},
      {"/Objects//Aircraft/\xC9\x63lair/F16.DAT ", disk + eclair + "/f16.dat"},
      // No folder to create it in, a name that cannot be created: as the path stands.
      {"\\Objects\\Aircraft\\Mirage\\Mirage.ini", disk + "Objects/Aircraft/Mirage/Mirage.ini"},
      {"\\Objects\\Aircraft\\\xC9\x63lair\\a:b.ini",
       disk + "Objects/Aircraft/\xC9\x63lair/a:b.ini"},
      {"\\Objects\\Aircraft\\\xC9\x63lair\\", disk + eclair},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::PathOnDiskForCreate(root + c.path), c.created) << c.path;
  }
  // A missing file is shown by PathOnDisk as the program composed it.
  EXPECT_EQ(platform::PathOnDisk(root + cases[0].path),
            disk + "Objects/Aircraft/\xC9\x63lair/\xC9\x63lair.ini");

  // A double-byte name whose trail byte is a backslash.
  platform::posix::UseAnsiCodePageForTesting(932);
  EXPECT_EQ(platform::PathOnDiskForCreate(root + "\\objects\\aircraft\\\x95\x5C\\\x95\x5C.ini"),
            disk + "OBJECTS/Aircraft/\xE8\xA1\xA8/\xE8\xA1\xA8.ini");
}

}  // namespace
