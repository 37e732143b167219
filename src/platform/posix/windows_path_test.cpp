// The Windows path rules on a case-sensitive file system, through the class-library layer.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "posix/ansi_code_page.h"
#include "posix/windows_path.h"
#include "support/layer_fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::FileNames;
using testing_support::ListThroughLayer;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::ReadThroughLayer;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

using WindowsPathRules = testing_support::MixedCaseTree;

TEST_F(WindowsPathRules, ReachAMixedCaseTreeWhateverTheSpellingAndSeparators) {
  for (const std::string relative : {
           "\\objects\\Aircraft\\f16\\f16.INI", "\\OBJECTS\\AIRCRAFT\\F16\\F16.INI",
           "/objects/aircraft/f16/f16.ini", "\\\\Objects//\\Aircraft\\/F16\\\\F16.ini",
           "\\Objects\\Aircraft\\F16\\F16.ini ",  // a blank at the end is dropped
       }) {
    EXPECT_EQ(ReadThroughLayer(Root() + relative), "f16") << relative;
  }
  EXPECT_EQ(ReadThroughLayer(Root() + "\\flight\\soundlist.ini"), "list");
  EXPECT_EQ(ReadThroughLayer(Root() + "\\Objects\\Aircraft\\F16\\F16.ini\\"), "<not opened>");
  EXPECT_EQ(ReadThroughLayer(Root() + "\\Objects\\Aircraft\\F16"), "<not opened>");  // a folder
  EXPECT_EQ(ReadThroughLayer(Root() + "\\Objects\\Aircraft\\F15\\F15.ini"), "<not opened>");
}

TEST_F(WindowsPathRules, PreferTheExactNameOverOtherSpellings) {
  WriteBytes(dir / "Flight/soundlist.ini", "exact lower");
  WriteBytes(dir / "Flight/SOUNDLIST.INI", "exact upper");
  EXPECT_EQ(ReadThroughLayer(Root() + "\\flight\\soundlist.ini"), "exact lower");
  EXPECT_EQ(ReadThroughLayer(Root() + "\\flight\\SOUNDLIST.INI"), "exact upper");
  EXPECT_EQ(ReadThroughLayer(Root() + "\\flight\\SoundList.INI"), "list");
  // No exact match: the first in listing order, where ties go by raw bytes (upper case first).
  EXPECT_EQ(ReadThroughLayer(Root() + "\\flight\\Soundlist.ini"), "exact upper");
}

// A name that no Windows folder can hold (unpacked from an archive, made by another program) is
// invisible: not listed, not reached, not created, and the name beside it still works.
TEST_F(WindowsPathRules, NamesNoWindowsFolderCanHoldAreInvisible) {
  const std::string folder = Root() + "\\Objects\\Aircraft\\";
  for (const std::string name :
       {"x\\..\\victim", "a\\b", "a<b", "a>b", "a:b", "a\"b", "a|b", "a?b", "a*b",
        "a\x01"
        "b",
        "tab\tname", "\x1f", "line\nend"}) {
    SCOPED_TRACE(name);
    TempDir scratch;
    WriteBytes(scratch / (name + "/" + name + ".ini"), "hidden");
    WriteBytes(scratch / "Clean/Clean.ini", "clean");
    const std::string at = ProductPath(scratch.path()) + "\\";
    EXPECT_EQ(ListThroughLayer(at + "*"), (std::vector<std::string>{".", "..", "Clean"}));
    EXPECT_TRUE(ListThroughLayer(at + name).empty());
    // Where the name holds no separator, the element reaches it on the disk byte for byte.
    EXPECT_EQ(ReadThroughLayer(at + name + "\\" + name + ".ini"), "<not opened>");
    EXPECT_EQ(ReadThroughLayer(at + "Clean\\Clean.ini"), "clean");
    CFile file;
    EXPECT_FALSE(file.Open(at + "Clean\\" + name, CFile::modeCreate | CFile::modeWrite));
    EXPECT_FALSE(platform::ReplaceFileContents(at + "Clean\\" + name, "x"));
    EXPECT_EQ(FileNames(scratch / "Clean"), (std::set<std::string>{"Clean.ini"}));
  }
  // The names around them stay reachable.
  for (const std::string name : {"a b", "a.b", "[x]=y", "a'b", "~"}) {
    WriteBytes(dir / ("OBJECTS/aircraft/" + name), name);
    EXPECT_EQ(ReadThroughLayer(folder + name), name);
  }
}

TEST_F(WindowsPathRules, FollowALinkedFolderLikeAJunction) {
  TempDir elsewhere;
  WriteBytes(elsewhere / "Mirage.ini", "linked");
  fs::create_directory_symlink(elsewhere.path(), dir / "OBJECTS/aircraft/Mirage");
  EXPECT_EQ(ReadThroughLayer(Root() + "\\Objects\\Aircraft\\mirage\\mirage.ini"), "linked");
  CFileFind find;
  ASSERT_TRUE(find.FindFile(Root() + "\\Objects\\Aircraft\\Mirage"));
  find.FindNextFile();
  EXPECT_TRUE(find.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
}

// The game's names are bytes of the ANSI code page; the disk's are UTF-8.
class CodePageNames : public WindowsPathRules {
 protected:
  ~CodePageNames() override { platform::posix::UseAnsiCodePageForTesting(0); }
  std::string Aircraft() const { return Root() + "\\OBJECTS\\aircraft\\"; }
};

TEST_F(CodePageNames, ReachUtf8NamesThroughTheCodePageWithWindowsCaseRules) {
  platform::posix::UseAnsiCodePageForTesting(1252);
  WriteBytes(dir /
                 "OBJECTS/aircraft/\xC3\x89"
                 "clair/\xC3\xA9"
                 "clair.ini",
             "eclair");
  WriteBytes(dir /
                 "OBJECTS/aircraft/\xC3\x89"
                 "clair/donn\xC3\xA9\x65s.dat",
             "data");
  EXPECT_EQ(ReadThroughLayer(Aircraft() + "\xC9\x63lair\\\xC9\x63lair.ini"), "eclair");
  EXPECT_EQ(ReadThroughLayer(Aircraft() + "\xE9\x63LAIR\\DONN\xC9\x45S.DAT"), "data");
  EXPECT_EQ(ListThroughLayer(Aircraft() + "\xC9\x63lair\\*.ini"),
            (std::vector<std::string>{"\xE9\x63lair.ini"}));
  // A created file takes the name as written, in UTF-8 on the disk.
  ASSERT_TRUE(platform::ReplaceFileContents(Aircraft() + "\xC9\x63lair\\\xD8rn.ini", "new"));
  EXPECT_EQ(ReadBytes(dir / "OBJECTS/aircraft/\xC3\x89"
                            "clair/\xC3\x98rn.ini"),
            "new");

  platform::posix::UseAnsiCodePageForTesting(1251);
  WriteBytes(dir / "OBJECTS/aircraft/\xD0\x96\xD1\x83\xD0\xBA/x.ini", "zhuk");  // Жук
  EXPECT_EQ(ReadThroughLayer(Aircraft() + "\xE6\xF3\xEA\\x.ini"), "zhuk");      // жук
}

// The disk may hold, beside the file that a path means, a file named by the path's bytes as they
// stand: with the blank at the end that the path rules drop, or in the code page's bytes instead of
// their UTF-8 form. The path reaches the file it means.
TEST_F(CodePageNames, ReachTheFileThePathMeansNotItsBytesAsTheyStand) {
  platform::posix::UseAnsiCodePageForTesting(1252);
  WriteBytes(dir / "Flight/SoundList.INI ", "blank at the end");
  WriteBytes(dir / "Flight/caf\xC3\xA9.ini", "utf-8");
  WriteBytes(dir / "Flight/caf\xE9.ini", "code page bytes");
  const struct {
    const char* path;
    const char* content;
  } cases[] = {
      {"\\Flight\\SoundList.INI ", "list"},
      {"\\Flight\\caf\xE9.ini", "utf-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadThroughLayer(Root() + c.path), c.content) << c.path;
}

TEST_F(CodePageNames, ListInWinesOrderAndHideNamesTheCodePageCannotWrite) {
  platform::posix::UseAnsiCodePageForTesting(1252);
  TempDir scratch;
  for (const char* name :
       {"\xC3\x9C\x62\x65r", "Zulu", "\xC3\x89\x63lair", "alpha", "\xC3\xA9\x62\xC3\xA8ne",
        "\xC3\x98rn", "\xD0\x96", "caf\xE9", "\xC3\x28"}) {
    fs::create_directories(scratch / name);
  }
  // Жук cannot be written in 1252, and the last two are not UTF-8: the game never sees them.
  EXPECT_EQ(ListThroughLayer(ProductPath(scratch.path()) + "\\*"),
            (std::vector<std::string>{".", "..", "alpha", "Zulu", "\xE9\x62\xE8ne", "\xC9\x63lair",
                                      "\xD8rn", "\xDC\x62\x65r"}));
  EXPECT_EQ(ReadThroughLayer(ProductPath(scratch.path()) + "\\caf\xE9"), "<not opened>");
}

TEST_F(CodePageNames, DoubleByteNamesKeepTheirTrailBackslash) {
  platform::posix::UseAnsiCodePageForTesting(932);
  const std::string kanji = "\x95\x5C";  // 表, U+8868
  WriteBytes(dir / "OBJECTS/aircraft/X/\xE8\xA1\xA8", "jet");
  EXPECT_EQ(ReadThroughLayer(Aircraft() + "X\\" + kanji), "jet");
  EXPECT_EQ(ListThroughLayer(Aircraft() + "X\\" + kanji), (std::vector<std::string>{kanji}));
  EXPECT_EQ(ListThroughLayer(Aircraft() + "X\\*"), (std::vector<std::string>{".", "..", kanji}));
  CFileFind find;
  ASSERT_TRUE(find.FindFile(Aircraft() + "X\\" + kanji));
  find.FindNextFile();
  EXPECT_EQ(find.GetFilePath(), Aircraft() + "X\\" + kanji);
  EXPECT_TRUE(platform::RemoveFile(Aircraft() + "x\\" + kanji));
  EXPECT_FALSE(fs::exists(dir / "OBJECTS/aircraft/X/\xE8\xA1\xA8"));
  // A lead byte without its trail byte names nothing.
  EXPECT_EQ(ReadThroughLayer(Aircraft() + "X\\\x95"), "<not opened>");
}

// The path named under exactly its names, worked out from the path as it stands when nothing in it
// needs the split's care: the same path as through the split, and none where the split gives none.
TEST(ExactPathOf, GivesThePathThatTheSplitElementsName) {
  struct Case {
    unsigned codePage;
    const char* path;
    std::optional<std::string> exact;
  } cases[] = {
      {1252, "\\Objects\\Aircraft\\F16\\F16.ini", "/Objects/Aircraft/F16/F16.ini"},
      {1252, "Objects/Aircraft\\F16", "Objects/Aircraft/F16"},
      {1252, "\\a b\\[x]=y.ini", "/a b/[x]=y.ini"},
      {1252, "\\.\\a\\..\\b", "/./a/../b"},
      {1252, "\\\\a//\\b", "/a/b"},  // runs of separators count as one
      {1252, "\\a\\b  ", "/a/b"},    // the blanks at the end are dropped
      {1252, "\\a \\b", "/a /b"},    // but not those inside
      {1252, "\\a\\b\\", std::nullopt},
      {1252, "/", std::nullopt},
      {1252, "\\a\\b:c", std::nullopt},
      {1252, "\\a\\b\tc", std::nullopt},
      {1252, "\\caf\xE9\\x", "/caf\xC3\xA9/x"},
      {932, "\\X\\\x95\x5C", "/X/\xE8\xA1\xA8"},  // the trail byte 0x5C separates nothing
  };
  for (const Case& c : cases) {
    platform::posix::UseAnsiCodePageForTesting(c.codePage);
    const platform::posix::SplitPath split = platform::posix::Split(c.path);
    const std::optional<std::string> throughSplit =
        split.trailingSeparator ? std::nullopt : platform::posix::ExactPath(split);
    EXPECT_EQ(platform::posix::ExactPathOf(c.path), c.exact) << c.path;
    EXPECT_EQ(throughSplit, c.exact) << c.path;
  }
  platform::posix::UseAnsiCodePageForTesting(0);
}

TEST(ListedPath, NamesEachElementOfADiskPathAsTheGameSeesIt) {
  struct Case {
    unsigned codePage;
    const char* disk;
    std::optional<std::string> listed;
  } cases[] = {
      {1252, "/home/u/sim/soundsetup", "\\home\\u\\sim\\soundsetup"},
      {1252, "/", "\\"},
      {1252, "//home//u/", "\\home\\u"},
      {1252, "/home/Jeux \xC3\xA9t\xC3\xA9/x", "\\home\\Jeux \xE9t\xE9\\x"},
      {1251, "/home/\xD0\x96\xD1\x83\xD0\xBA", "\\home\\\xC6\xF3\xEA"},
      {932, "/home/\xE8\xA1\xA8/x", "\\home\\\x95\x5C\\x"},
      {1252, "/home/\xD0\x96/x", std::nullopt},  // the code page cannot write it
      {1252, "/home/caf\xE9/x", std::nullopt},   // not UTF-8
      {1252, "/home/a:b/x", std::nullopt},       // no Windows folder can hold it
      {1252, "/home/a\\b/x", std::nullopt},
  };
  for (const Case& c : cases) {
    platform::posix::UseAnsiCodePageForTesting(c.codePage);
    EXPECT_EQ(platform::posix::ListedPath(c.disk), c.listed) << c.disk;
  }
  platform::posix::UseAnsiCodePageForTesting(0);
}

}  // namespace
