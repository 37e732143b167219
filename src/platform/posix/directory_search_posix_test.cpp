// Directory listings on Linux as Windows gives them: dots first, then by name without regard to
// case, Windows patterns, and the listed spelling of a name searched in another.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_find.h"
#include "posix/ansi_code_page.h"
#include "posix/windows_path.h"
#include "support/layer_fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::ListThroughLayer;
using testing_support::ProductPath;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

using DirectorySearchPosix = testing_support::MixedCaseTree;

TEST_F(DirectorySearchPosix, ListFoldersDotsFirstThenByNameWithoutCase) {
  for (const char* name : {"b10", "A10", "a10", ".backup", "F-16.old", "_x", "Zeta"}) {
    fs::create_directories(dir / ("OBJECTS/aircraft/" + std::string(name)));
  }
  WriteBytes(dir / "OBJECTS/aircraft/readme.txt", "");
  // The order fits comparison in upper case: '_' (0x5F) comes after 'Z' (0x5A), so _x is last, and
  // '-' comes before '1', so F-16.old precedes F16. A10 and a10 tie without case, yet both must
  // appear, in this fixed order. F16 comes from the fixture.
  const std::vector<std::string> expected = {".",        "..",  ".backup",    "A10",  "a10", "b10",
                                             "F-16.old", "F16", "readme.txt", "Zeta", "_x"};
  // The trailing space must not count, and *.* must also match names without a dot, such as A10.
  EXPECT_EQ(ListThroughLayer(Root() + "\\Objects\\Aircraft\\*.* "), expected);
  EXPECT_EQ(ListThroughLayer(Root() + "\\objects\\aircraft\\*"), expected);
  EXPECT_EQ(ListThroughLayer(Root() + "\\Objects\\Aircraft\\?1?"),
            (std::vector<std::string>{"A10", "a10", "b10", "F16"}));
  EXPECT_EQ(ListThroughLayer(Root() + "\\Objects\\Aircraft\\*.TXT"),
            (std::vector<std::string>{"readme.txt"}));
  // A trailing separator leaves no name to search for, so Start returns null before it opens the
  // folder.
  EXPECT_TRUE(ListThroughLayer(Root() + "\\Objects\\Aircraft\\").empty());
  EXPECT_TRUE(ListThroughLayer(Root() + "\\Objects\\Missing\\*.*").empty());
}

TEST_F(DirectorySearchPosix, SearchOneNameGivesItsListedSpellingAndAttributes) {
  CFileFind find;
  ASSERT_TRUE(find.FindFile(Root() + "\\flight\\soundlist.ini"));
  // False means that no entry follows; the call still loads the one found, which the getters below
  // read.
  EXPECT_FALSE(find.FindNextFile());
  EXPECT_EQ(find.GetFileName(), "SoundList.INI");
  // Only the last element takes the disk's spelling; the folders stay as the search text wrote
  // them.
  EXPECT_EQ(find.GetFilePath(), Root() + "\\flight\\SoundList.INI");
  EXPECT_FALSE(find.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_FALSE(find.IsDots());

  ASSERT_TRUE(find.FindFile(Root() + "\\objects\\AIRCRAFT\\*.* "));
  find.FindNextFile();
  EXPECT_TRUE(find.IsDots());
  find.FindNextFile();
  EXPECT_TRUE(find.IsDots());
  find.FindNextFile();
  EXPECT_TRUE(find.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_FALSE(find.IsDots());
  EXPECT_EQ(find.GetFilePath(), Root() + "\\objects\\AIRCRAFT\\F16");
  EXPECT_FALSE(find.FindFile(Root() + "\\flight\\soundlist.ini\\"));
}

// Each entry of a listing as Windows describes it: a folder (a link to one too), a file without
// write permission read-only, any other file normal. Running as root changes nothing here: the
// bits are the mode's, not what the process may do.
TEST_F(DirectorySearchPosix, ListedEntriesCarryTheirAttributes) {
  const fs::path folder = dir / "OBJECTS/aircraft";
  WriteBytes(folder / "plain.txt", "");
  WriteBytes(folder / "locked.txt", "");
  fs::permissions(folder / "locked.txt",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  fs::create_directories(folder / "Shut");
  // Losing the owner's write bit is enough, since AttributesFrom tests S_IWUSR alone.
  fs::permissions(folder / "Shut", fs::perms::owner_write, fs::perm_options::remove);
  // The relative target resolves from the link's own folder, so it reaches the F16 beside it.
  fs::create_directory_symlink("F16", folder / "Linked");
  struct Expected {
    const char* name;
    bool folder;
    bool readOnly;
    bool normal;
  };
  // Normal is set only when no other attribute is, and Shut carries two at once. Where the listing
  // records Shut's type, its read-only mark comes from the later lookup in AttributesOf.
  const Expected table[] = {{"F16", true, false, false},
                            {"Linked", true, false, false},
                            {"locked.txt", false, true, false},
                            {"plain.txt", false, false, true},
                            {"Shut", true, true, false}};
  for (const Expected& row : table) {
    SCOPED_TRACE(row.name);
    CFileFind find;
    // Each row searches afresh, so the table need not follow listing order.
    ASSERT_TRUE(find.FindFile(Root() + "\\Objects\\Aircraft\\*"));
    bool more = true;
    do {
      // The name is compared before more is tested, because the last entry arrives together with
      // false. Shut sorts last here and would otherwise be missed.
      more = find.FindNextFile();
    } while (find.GetFileName() != row.name && more);
    ASSERT_EQ(find.GetFileName(), row.name);
    EXPECT_EQ(find.MatchesMask(FILE_ATTRIBUTE_DIRECTORY), row.folder);
    EXPECT_EQ(find.MatchesMask(FILE_ATTRIBUTE_READONLY), row.readOnly);
    EXPECT_EQ(find.MatchesMask(FILE_ATTRIBUTE_NORMAL), row.normal);
  }
  fs::permissions(folder / "Shut", fs::perms::owner_write, fs::perm_options::add);
}

class ListingOrder : public testing::Test {
 protected:
  ~ListingOrder() override { platform::posix::UseAnsiCodePageForTesting(0); }
};

// The whole order of a listing, in ASCII names, in others of the code page and in both mixed: by
// rank, then by the units upper-cased (so "ab" before "AB c", and "\xFF", whose upper case is
// U+0178, after every other Latin-1 letter), then by the units themselves ("A10" before "a10", and
// U+00FF before U+0178, which the code page writes 0x9F).
TEST_F(ListingOrder, ByRankThenUpperCaseUnitsThenUnits) {
  const struct {
    unsigned codePage;
    std::vector<std::string> names;  // in the listing order, after "." and ".."
  } cases[] = {
      {1252, {"!bang", "-dash",     "A10",       "a10",     "Ab",      "ab",   "AB c",
              "alpha", "Beta",      "Zeta",      "[x]",     "_x",      "`x",   "{x}",
              "~x",    "\xC9t\xE9", "\xE9t\xE9", "\xDEorn", "\xFEorn", "\xFF", "\x9F"}},
      // 'a', then the katakana U+30A2, the kanji U+8868 and the full-width U+FF21 and U+FF41.
      {932, {"a", "B", "\x83\x41", "\x95\x5C", "\x82\x60", "\x82\x81"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    platform::posix::UseAnsiCodePageForTesting(c.codePage);
    TempDir scratch;
    for (const std::string& name : c.names) {
      fs::create_directories(scratch / platform::posix::DiskName(name).value());
    }
    std::vector<std::string> expected = {".", ".."};
    expected.insert(expected.end(), c.names.begin(), c.names.end());
    EXPECT_EQ(ListThroughLayer(ProductPath(scratch.path()) + "\\*"), expected);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      for (std::size_t j = 0; j < expected.size(); ++j) {
        EXPECT_EQ(platform::posix::ListingLess(expected[i], expected[j]), i < j)
            << expected[i] << " / " << expected[j];
      }
    }
  }
}

// A name that does not convert has no units: it comes before every name that has some, and such
// names go by their bytes.
TEST_F(ListingOrder, NamesThatDoNotConvertComeFirstByTheirBytes) {
  platform::posix::UseAnsiCodePageForTesting(932);
  const std::string order[] = {"\x81", "\x82", "!", "a"};  // a lead byte alone does not convert
  for (std::size_t i = 0; i < std::size(order); ++i) {
    for (std::size_t j = 0; j < std::size(order); ++j) {
      EXPECT_EQ(platform::posix::ListingLess(order[i], order[j]), i < j)
          << order[i] << " / " << order[j];
    }
  }
}

}  // namespace
