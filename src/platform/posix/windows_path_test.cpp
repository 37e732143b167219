// The Windows path rules on a case-sensitive file system, through the class-library layer.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fault_injection.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/module_path.h"
#include "posix/ansi_code_page.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

std::string ReadThroughLayer(const std::string& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return "<not opened>";
  std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
  if (file.Read(bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size())) {
    return "<short read>";
  }
  return bytes;
}

std::vector<std::string> List(const std::string& searchText) {
  std::vector<std::string> names;
  CFileFind find;
  if (!find.FindFile(searchText)) return names;
  bool more = true;
  while (more) {
    more = find.FindNextFile();
    names.push_back(find.GetFileName());
  }
  return names;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class WindowsPathRules : public ::testing::Test {
 protected:
  WindowsPathRules() {
    WriteBytes(dir / "OBJECTS/aircraft/F16/F16.ini", "f16");
    WriteBytes(dir / "Flight/SoundList.INI", "list");
  }
  std::string Root() const { return ProductPath(dir.path()); }
  TempDir dir;
};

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

TEST_F(WindowsPathRules, CreateFilesUnderAnExistingNameOrAsWritten) {
  CFile file;
  ASSERT_TRUE(file.Open(Root() + "\\FLIGHT\\soundlist.ini", CFile::modeCreate | CFile::modeWrite));
  ASSERT_TRUE(file.Write("new", 3));
  file.Close();
  ASSERT_TRUE(file.Open(Root() + "\\flight\\Brand New.ini", CFile::modeCreate | CFile::modeWrite));
  file.Close();
  EXPECT_EQ(FilesIn(dir / "Flight"), (std::vector<std::string>{"Brand New.ini", "SoundList.INI"}));
  EXPECT_EQ(ReadBytes(dir / "Flight/SoundList.INI"), "new");
  EXPECT_FALSE(file.Open(Root() + "\\NoSuchFolder\\x.ini", CFile::modeCreate | CFile::modeWrite));
}

TEST_F(WindowsPathRules, KeepOrTruncateAnExistingFileAsAsked) {
  CFile file;
  ASSERT_TRUE(file.Open(Root() + "\\flight\\soundlist.ini",
                        CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead));
  EXPECT_EQ(file.GetLength(), 4);
  ASSERT_TRUE(file.Open(Root() + "\\flight\\soundlist.ini", CFile::modeCreate | CFile::modeWrite));
  EXPECT_EQ(file.GetLength(), 0);
}

TEST_F(WindowsPathRules, ListFoldersDotsFirstThenByNameWithoutCase) {
  for (const char* name : {"b10", "A10", "a10", ".backup", "F-16.old", "_x", "Zeta"}) {
    fs::create_directories(dir / ("OBJECTS/aircraft/" + std::string(name)));
  }
  WriteBytes(dir / "OBJECTS/aircraft/readme.txt", "");
  const std::vector<std::string> expected = {".",        "..",  ".backup",    "A10",  "a10", "b10",
                                             "F-16.old", "F16", "readme.txt", "Zeta", "_x"};
  EXPECT_EQ(List(Root() + "\\Objects\\Aircraft\\*.* "), expected);
  EXPECT_EQ(List(Root() + "\\objects\\aircraft\\*"), expected);
  EXPECT_EQ(List(Root() + "\\Objects\\Aircraft\\?1?"),
            (std::vector<std::string>{"A10", "a10", "b10", "F16"}));
  EXPECT_EQ(List(Root() + "\\Objects\\Aircraft\\*.TXT"), (std::vector<std::string>{"readme.txt"}));
  EXPECT_TRUE(List(Root() + "\\Objects\\Aircraft\\").empty());
  EXPECT_TRUE(List(Root() + "\\Objects\\Missing\\*.*").empty());
}

TEST_F(WindowsPathRules, SearchOneNameGivesItsListedSpellingAndAttributes) {
  CFileFind find;
  ASSERT_TRUE(find.FindFile(Root() + "\\flight\\soundlist.ini"));
  EXPECT_FALSE(find.FindNextFile());
  EXPECT_EQ(find.GetFileName(), "SoundList.INI");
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
    EXPECT_EQ(List(at + "*"), (std::vector<std::string>{".", "..", "Clean"}));
    EXPECT_TRUE(List(at + name).empty());
    // Where the name holds no separator, the element reaches it on the disk byte for byte.
    EXPECT_EQ(ReadThroughLayer(at + name + "\\" + name + ".ini"), "<not opened>");
    EXPECT_EQ(ReadThroughLayer(at + "Clean\\Clean.ini"), "clean");
    CFile file;
    EXPECT_FALSE(file.Open(at + "Clean\\" + name, CFile::modeCreate | CFile::modeWrite));
    EXPECT_FALSE(platform::ReplaceFileContents(at + "Clean\\" + name, "x"));
    EXPECT_EQ(FilesIn(scratch / "Clean"), (std::vector<std::string>{"Clean.ini"}));
  }
  // The names around them stay reachable.
  for (const std::string name : {"a b", "a.b", "[x]=y", "a'b", "~"}) {
    WriteBytes(dir / ("OBJECTS/aircraft/" + name), name);
    EXPECT_EQ(ReadThroughLayer(folder + name), name);
  }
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
  EXPECT_EQ(List(Aircraft() + "\xC9\x63lair\\*.ini"),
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

TEST_F(CodePageNames, ListInWinesOrderAndHideNamesTheCodePageCannotWrite) {
  platform::posix::UseAnsiCodePageForTesting(1252);
  TempDir scratch;
  for (const char* name :
       {"\xC3\x9C\x62\x65r", "Zulu", "\xC3\x89\x63lair", "alpha", "\xC3\xA9\x62\xC3\xA8ne",
        "\xC3\x98rn", "\xD0\x96", "caf\xE9", "\xC3\x28"}) {
    fs::create_directories(scratch / name);
  }
  // Жук cannot be written in 1252, and the last two are not UTF-8: the game never sees them.
  EXPECT_EQ(List(ProductPath(scratch.path()) + "\\*"),
            (std::vector<std::string>{".", "..", "alpha", "Zulu", "\xE9\x62\xE8ne", "\xC9\x63lair",
                                      "\xD8rn", "\xDC\x62\x65r"}));
  EXPECT_EQ(ReadThroughLayer(ProductPath(scratch.path()) + "\\caf\xE9"), "<not opened>");
}

TEST_F(CodePageNames, DoubleByteNamesKeepTheirTrailBackslash) {
  platform::posix::UseAnsiCodePageForTesting(932);
  const std::string kanji = "\x95\x5C";  // 表, U+8868
  WriteBytes(dir / "OBJECTS/aircraft/X/\xE8\xA1\xA8", "jet");
  EXPECT_EQ(ReadThroughLayer(Aircraft() + "X\\" + kanji), "jet");
  EXPECT_EQ(List(Aircraft() + "X\\" + kanji), (std::vector<std::string>{kanji}));
  EXPECT_EQ(List(Aircraft() + "X\\*"), (std::vector<std::string>{".", "..", kanji}));
  CFileFind find;
  ASSERT_TRUE(find.FindFile(Aircraft() + "X\\" + kanji));
  find.FindNextFile();
  EXPECT_EQ(find.GetFilePath(), Aircraft() + "X\\" + kanji);
  EXPECT_TRUE(platform::RemoveFile(Aircraft() + "x\\" + kanji));
  EXPECT_FALSE(fs::exists(dir / "OBJECTS/aircraft/X/\xE8\xA1\xA8"));
  // A lead byte without its trail byte names nothing.
  EXPECT_EQ(ReadThroughLayer(Aircraft() + "X\\\x95"), "<not opened>");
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

TEST_F(WindowsPathRules, RemoveFilesButNeverFolders) {
  EXPECT_TRUE(platform::RemoveFile(Root() + "\\objects\\aircraft\\f16\\F16.INI"));
  EXPECT_FALSE(fs::exists(dir / "OBJECTS/aircraft/F16/F16.ini"));
  EXPECT_FALSE(platform::RemoveFile(Root() + "\\objects\\aircraft\\f16"));
  EXPECT_FALSE(platform::RemoveFile(Root() + "\\objects\\aircraft\\f16\\F16.INI"));
  EXPECT_TRUE(fs::is_directory(dir / "OBJECTS/aircraft/F16"));
}

TEST(ModulePath, IsTheRealExecutableInWindowsForm) {
  const std::string path = platform::ModuleFilePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.find('/'), std::string::npos);
  std::string posix = path;
  std::replace(posix.begin(), posix.end(), '\\', '/');
  EXPECT_TRUE(fs::equivalent(posix, "/proc/self/exe"));
}

class ReplaceFile : public WindowsPathRules {
 protected:
  ~ReplaceFile() override { platform::fault::Clear(); }
  std::vector<std::string> FlightFiles() const { return FilesIn(dir / "Flight"); }
};

TEST_F(ReplaceFile, ReplacesTheMatchingFileAndKeepsItsPermissions) {
  fs::permissions(dir / "Flight/SoundList.INI", fs::perms(0640));
  ASSERT_TRUE(platform::ReplaceFileContents(Root() + "\\flight\\soundlist.ini", "fresh"));
  EXPECT_EQ(ReadBytes(dir / "Flight/SoundList.INI"), "fresh");
  EXPECT_EQ(fs::status(dir / "Flight/SoundList.INI").permissions(), fs::perms(0640));
  EXPECT_EQ(FlightFiles(), (std::vector<std::string>{"SoundList.INI"}));
}

TEST_F(ReplaceFile, CreatesAMissingFileAsWrittenAndRefusesAMissingFolder) {
  ASSERT_TRUE(platform::ReplaceFileContents(Root() + "\\flight\\SOUNDLIST.BAK", ""));
  EXPECT_EQ(ReadBytes(dir / "Flight/SOUNDLIST.BAK"), "");
  EXPECT_FALSE(platform::ReplaceFileContents(Root() + "\\nowhere\\x.ini", "x"));
  EXPECT_FALSE(platform::ReplaceFileContents(Root() + "\\flight\\", "x"));
}

TEST_F(ReplaceFile, FollowsASymbolicLinkToItsTarget) {
  TempDir elsewhere;
  WriteBytes(elsewhere / "real.ini", "old");
  fs::remove(dir / "Flight/SoundList.INI");
  fs::create_symlink(elsewhere / "real.ini", dir / "Flight/soundlist.ini");
  ASSERT_TRUE(platform::ReplaceFileContents(Root() + "\\flight\\soundlist.ini", "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "Flight/soundlist.ini"));
  EXPECT_EQ(ReadBytes(elsewhere / "real.ini"), "new");
  EXPECT_EQ(FilesIn(elsewhere.path()), (std::vector<std::string>{"real.ini"}));
}

TEST_F(ReplaceFile, LeavesTheTargetAndNoTemporaryFileWhenAnyStepFails) {
  const std::string big(200 * 1024, 'x');  // several writes
  for (auto step : {platform::fault::Step::kWrite, platform::fault::Step::kFlush,
                    platform::fault::Step::kRename}) {
    for (int nth : {1, 2, 3}) {
      if (step != platform::fault::Step::kWrite && nth > 1) continue;
      platform::fault::Clear();
      platform::fault::FailAt(step, nth);
      EXPECT_FALSE(platform::ReplaceFileContents(Root() + "\\flight\\soundlist.ini", big));
      EXPECT_EQ(ReadBytes(dir / "Flight/SoundList.INI"), "list");
      EXPECT_EQ(FlightFiles(), (std::vector<std::string>{"SoundList.INI"}));
    }
  }
}

TEST_F(ReplaceFile, RespectsAReadOnlyTarget) {
  fs::permissions(dir / "Flight/SoundList.INI", fs::perms(0444));
  EXPECT_FALSE(platform::ReplaceFileContents(Root() + "\\flight\\soundlist.ini", "new"));
  EXPECT_EQ(ReadBytes(dir / "Flight/SoundList.INI"), "list");
  EXPECT_EQ(FlightFiles(), (std::vector<std::string>{"SoundList.INI"}));
}

}  // namespace
