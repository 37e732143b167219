// Files opened by path on Linux: created under the name that exists or as written, kept or
// emptied as asked.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/file.h"
#include "support/layer_fixture.h"
#include "support/temp_dir.h"

using testing_support::FileNames;
using testing_support::ReadBytes;

namespace {

using FilePosix = testing_support::MixedCaseTree;

// Creating without modeNoTruncate empties a file that exists, so the three bytes written replace
// the old contents entirely.
TEST_F(FilePosix, CreateFilesUnderAnExistingNameOrAsWritten) {
  CFile file;
  ASSERT_TRUE(file.Open(Root() + "\\FLIGHT\\soundlist.ini", CFile::modeCreate | CFile::modeWrite));
  ASSERT_TRUE(file.Write("new", 3));
  file.Close();
  // No entry matches this name in any letter case, so the file gets the spelling of the request,
  // while the folder is still found as "Flight".
  ASSERT_TRUE(file.Open(Root() + "\\flight\\Brand New.ini", CFile::modeCreate | CFile::modeWrite));
  file.Close();
  EXPECT_EQ(FileNames(dir / "Flight"), (std::set<std::string>{"Brand New.ini", "SoundList.INI"}));
  EXPECT_EQ(ReadBytes(dir / "Flight/SoundList.INI"), "new");
  EXPECT_FALSE(file.Open(Root() + "\\NoSuchFolder\\x.ini", CFile::modeCreate | CFile::modeWrite));
}

TEST_F(FilePosix, KeepOrTruncateAnExistingFileAsAsked) {
  CFile file;
  ASSERT_TRUE(file.Open(Root() + "\\flight\\soundlist.ini",
                        CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead));
  // The fixture's file holds the four bytes "list", and modeNoTruncate keeps them although
  // modeCreate is set.
  EXPECT_EQ(file.GetLength(), 4);
  // The object is still open here; Open closes the earlier descriptor before it starts.
  ASSERT_TRUE(file.Open(Root() + "\\flight\\soundlist.ini", CFile::modeCreate | CFile::modeWrite));
  EXPECT_EQ(file.GetLength(), 0);
}

}  // namespace
