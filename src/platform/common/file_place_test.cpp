/*
 * Checks that PlaceOf gives equal places for paths to one folder entry and different places for
 * different entries, even when one file is behind both. Each test takes the places of plainly
 * spelled paths as its reference and compares other routes with them: first other spellings, then
 * symbolic links, for a file that is there and for one that is not.
 */
#include "platform/file_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::Links;
using platform::PlaceOf;
using testing_support::ProductPath;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Paths to one folder entry lead to one place however they spell it, a file there or not yet; a
// hard link is an entry of its own.
TEST(FilePlace, PathsToOneEntryLeadToOnePlace) {
  TempDir dir;
  WriteBytes(dir / "flight/soundlist.ini", "[SoundList]\r\n");
  WriteBytes(dir / "flight/other.ini", "");
  fs::create_hard_link(dir / "flight/soundlist.ini", dir / "flight/hard.ini");
  const std::string root = ProductPath(dir.path());
  const std::optional<platform::FilePlace> list = PlaceOf(root + "\\flight\\soundlist.ini");
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(PlaceOf(root + "\\FLIGHT\\SoundList.INI"), list);
  EXPECT_EQ(PlaceOf(root + "\\\\flight\\\\soundlist.ini"), list);
  EXPECT_EQ(PlaceOf(root + "\\flight\\..\\flight\\soundlist.ini"), list);
  // IdentifyFile, in contrast, takes both names of a hard-linked file for the same file.
  EXPECT_NE(PlaceOf(root + "\\flight\\hard.ini"), list);
  EXPECT_NE(PlaceOf(root + "\\flight\\other.ini"), list);

  // A file that is not there yet: the place its creation would take, in any letter case.
  const std::optional<platform::FilePlace> missing = PlaceOf(root + "\\flight\\SOUNDLIST.NEW");
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(PlaceOf(root + "\\Flight\\soundlist.new"), missing);
  // A place needs an existing folder to hold the entry, and a path that ends in a separator names
  // no entry in it.
  EXPECT_EQ(PlaceOf(root + "\\nowhere\\soundlist.ini"), std::nullopt);
  EXPECT_EQ(PlaceOf(root + "\\flight\\"), std::nullopt);
}

TEST(FilePlace, ALinkLeadsToItsFileUnlessItsOwnEntryIsAsked) {
  TempDir dir;
  WriteBytes(dir / "flight/soundlist.ini", "[SoundList]\r\n");
  const std::string root = ProductPath(dir.path());
  const std::optional<platform::FilePlace> list = PlaceOf(root + "\\flight\\soundlist.ini");
  const std::optional<platform::FilePlace> missing = PlaceOf(root + "\\flight\\SOUNDLIST.NEW");
  ASSERT_TRUE(list.has_value() && missing.has_value());
  // With error passed, these calls report a refusal through it instead of throwing.
  std::error_code error;
  fs::create_symlink(dir / "flight/soundlist.ini", dir / "link.ini", error);
  fs::create_directory_symlink(dir / "flight", dir / "linked", error);
  if (error) GTEST_SKIP() << "no symbolic links here";
  EXPECT_EQ(PlaceOf(root + "\\link.ini"), list);
  EXPECT_NE(PlaceOf(root + "\\link.ini", Links::kOwnEntry), list);
  EXPECT_EQ(PlaceOf(root + "\\linked\\soundlist.ini"), list);
  // kOwnEntry keeps only the last part of the path from being followed: the linked folder on the
  // way still leads to the real one.
  EXPECT_EQ(PlaceOf(root + "\\linked\\soundlist.ini", Links::kOwnEntry), list);
  EXPECT_EQ(PlaceOf(root + "\\linked\\SOUNDLIST.NEW"), missing);
}

}  // namespace
