#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_ops.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ProductPath;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The sound list is told apart from the other files of a run by identity, however a path spells
// it: in another letter case, with separators doubled, through a hard link.
TEST(IdentifyFile, SameFileHoweverThePathSpellsIt) {
  TempDir dir;
  WriteBytes(dir / "flight" / "soundlist.ini", "[SoundList]\r\n");
  WriteBytes(dir / "flight" / "other.ini", "[SoundList]\r\n");
  std::filesystem::create_hard_link(dir / "flight" / "soundlist.ini", dir / "linked.ini");
  const std::string folder = ProductPath(dir.path());
  const auto list = platform::IdentifyFile(folder + "\\flight\\soundlist.ini");
  ASSERT_TRUE(list.has_value());

  EXPECT_EQ(platform::IdentifyFile(folder + "\\FLIGHT\\SoundList.INI"), list);
  EXPECT_EQ(platform::IdentifyFile(folder + "\\\\flight\\\\soundlist.ini"), list);
  EXPECT_EQ(platform::IdentifyFile(folder + "\\linked.ini"), list);
  EXPECT_NE(platform::IdentifyFile(folder + "\\flight\\other.ini"), list);
  EXPECT_EQ(platform::IdentifyFile(folder + "\\flight\\missing.ini"), std::nullopt);

  // A save puts a new file in the old one's place.
  ASSERT_TRUE(platform::ReplaceFileContents(folder + "\\flight\\soundlist.ini", "[S]\r\nk=v\r\n"));
  const auto saved = platform::IdentifyFile(folder + "\\flight\\soundlist.ini");
  ASSERT_TRUE(saved.has_value());
  EXPECT_NE(saved, list);
  EXPECT_EQ(platform::IdentifyFile(folder + "\\linked.ini"), list) << "the link keeps the old file";
}

}  // namespace
