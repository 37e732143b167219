/*
 * Exercises replacing and removing files through product paths on a real POSIX file system. Each
 * test prepares files in a fresh temporary folder, makes its calls with a Windows-form path, then
 * looks at the disk itself: the bytes, the permission bits and the full folder listing. The
 * listing matters as much as the returned result, because it shows a stray temporary file or a
 * second file whose name differs only in letter case.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/file_ops.h"
#include "support/layer_fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using testing_support::FileNames;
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
    // The bits are set only after both files are written, since a mode such as 0444 would keep an
    // ordinary user from writing the contents.
    ASSERT_EQ(::chmod(list.c_str(), c.mode), 0);
    ASSERT_EQ(::chmod(empty.c_str(), c.mode), 0);

    EXPECT_EQ(platform::ReplaceFileContents(ProductPath(list), "new"), c.writable)
        << std::oct << c.mode;
    // Modes 0000 and 0200 leave no read bit, so reading the contents back here relies on running
    // as root.
    EXPECT_EQ(ReadBytes(list), c.writable ? "new" : "[SoundList]\r\n") << std::oct << c.mode;
    EXPECT_EQ(platform::RemoveFile(ProductPath(empty)), c.writable) << std::oct << c.mode;
    // A refused removal leaves both names. In either case a temporary file left beside the list
    // would make the sets differ.
    const std::set<std::string> left = c.writable
                                           ? std::set<std::string>{"soundlist.ini"}
                                           : std::set<std::string>{"soundlist.ini", "tornado.dat"};
    EXPECT_EQ(Listing(), left) << std::oct << c.mode;

    struct stat info;
    ASSERT_EQ(::stat(list.c_str(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission and special bits, so a
    // replaced 0600 file must come out as exactly 0600.
    EXPECT_EQ(info.st_mode & 07777, c.mode) << "the list keeps the bits its owner gave it";
    ::chmod(list.c_str(), 0644);
    // In the read-only cases the empty file is still there and would block the next round's write;
    // in the writable cases it is already gone, which remove accepts without an error.
    std::filesystem::remove(empty);
  }
}

using Removal = testing_support::MixedCaseTree;

TEST_F(Removal, RemoveFilesButNeverFolders) {
  EXPECT_TRUE(platform::RemoveFile(Root() + "\\objects\\aircraft\\f16\\F16.INI"));
  EXPECT_FALSE(fs::exists(dir / "OBJECTS/aircraft/F16/F16.ini"));
  EXPECT_FALSE(platform::RemoveFile(Root() + "\\objects\\aircraft\\f16"));
  // The first call already removed the file, so a second removal of the same name reports failure.
  EXPECT_FALSE(platform::RemoveFile(Root() + "\\objects\\aircraft\\f16\\F16.INI"));
  EXPECT_TRUE(fs::is_directory(dir / "OBJECTS/aircraft/F16"));
}

class ReplaceFile : public testing_support::MixedCaseTree {
 protected:
  std::set<std::string> FlightFiles() const { return FileNames(dir / "Flight"); }
};

TEST_F(ReplaceFile, ReplacesTheMatchingFileAndKeepsItsPermissions) {
  fs::permissions(dir / "Flight/SoundList.INI", fs::perms(0640));
  ASSERT_TRUE(platform::ReplaceFileContents(Root() + "\\flight\\soundlist.ini", "fresh"));
  EXPECT_EQ(ReadBytes(dir / "Flight/SoundList.INI"), "fresh");
  EXPECT_EQ(fs::status(dir / "Flight/SoundList.INI").permissions(), fs::perms(0640));
  // One entry under its old spelling: the lower-case request made no second file.
  EXPECT_EQ(FlightFiles(), (std::set<std::string>{"SoundList.INI"}));
}

TEST_F(ReplaceFile, CreatesAMissingFileAsWrittenAndRefusesAMissingFolder) {
  ASSERT_TRUE(platform::ReplaceFileContents(Root() + "\\flight\\SOUNDLIST.BAK", ""));
  EXPECT_EQ(ReadBytes(dir / "Flight/SOUNDLIST.BAK"), "");
  EXPECT_FALSE(platform::ReplaceFileContents(Root() + "\\nowhere\\x.ini", "x"));
  // A path that ends in a separator names the folder and no file in it.
  EXPECT_FALSE(platform::ReplaceFileContents(Root() + "\\flight\\", "x"));
}

TEST_F(ReplaceFile, FollowsASymbolicLinkToItsTarget) {
  TempDir elsewhere;
  WriteBytes(elsewhere / "real.ini", "old");
  // The regular file has to go first, or the folder would hold two entries that differ only in
  // letter case and the request could reach the wrong one.
  fs::remove(dir / "Flight/SoundList.INI");
  fs::create_symlink(elsewhere / "real.ini", dir / "Flight/soundlist.ini");
  ASSERT_TRUE(platform::ReplaceFileContents(Root() + "\\flight\\soundlist.ini", "new"));
  // Renaming a new file over the link itself would turn it into a regular file and leave the
  // target with its old contents.
  EXPECT_TRUE(fs::is_symlink(dir / "Flight/soundlist.ini"));
  EXPECT_EQ(ReadBytes(elsewhere / "real.ini"), "new");
  EXPECT_EQ(FileNames(elsewhere.path()), (std::set<std::string>{"real.ini"}));
}

// Also for the superuser: a file without write permission bits is read-only for every user.
TEST_F(ReplaceFile, RespectsAReadOnlyTarget) {
  fs::permissions(dir / "Flight/SoundList.INI", fs::perms(0444));
  EXPECT_FALSE(platform::ReplaceFileContents(Root() + "\\flight\\soundlist.ini", "new"));
  EXPECT_EQ(ReadBytes(dir / "Flight/SoundList.INI"), "list");
  EXPECT_EQ(FlightFiles(), (std::set<std::string>{"SoundList.INI"}));
}

}  // namespace
