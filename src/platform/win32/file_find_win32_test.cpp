#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#undef FindNextFile

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/code_page.h"
#include "platform/file_find.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ProductPath;
using testing_support::TempDir;
using testing_support::WriteBytes;

struct Listed {
  bool folder = false;
  bool dots = false;
  std::string path;
};

// Every entry a search lists, by name, walked the way the aircraft folder scan walks it.
std::map<std::string, Listed> ListAll(const std::string& searchText) {
  std::map<std::string, Listed> listed;
  CFileFind find;
  if (!find.FindFile(searchText)) return listed;
  bool more = true;
  while (more) {
    more = find.FindNextFile();
    listed[find.GetFileName()] = {find.MatchesMask(FILE_ATTRIBUTE_DIRECTORY), find.IsDots(),
                                  find.GetFilePath()};
  }
  return listed;
}

class FileFindWin32 : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_dir / "Aircraft/F16");
    std::filesystem::create_directories(m_dir / "Aircraft/Mirage.2000");
    WriteBytes(m_dir / "Aircraft/readme.txt", "");
    WriteBytes(m_dir / "Aircraft/NOEXT", "");
    m_aircraft = ProductPath(m_dir / "Aircraft");
  }

  TempDir m_dir;
  std::string m_aircraft;
};

TEST_F(FileFindWin32, ListsEveryEntryWithItsKindAndPath) {
  const std::map<std::string, Listed> listed = ListAll(m_aircraft + "\\*.*");
  const std::map<std::string, Listed> expected = {
      {".", {true, true, m_aircraft + "\\."}},
      {"..", {true, true, m_aircraft + "\\.."}},
      {"F16", {true, false, m_aircraft + "\\F16"}},
      {"Mirage.2000", {true, false, m_aircraft + "\\Mirage.2000"}},
      {"NOEXT", {false, false, m_aircraft + "\\NOEXT"}},
      {"readme.txt", {false, false, m_aircraft + "\\readme.txt"}},
  };
  ASSERT_EQ(listed.size(), expected.size());
  for (const auto& [name, want] : expected) {
    ASSERT_EQ(listed.count(name), 1u) << name;
    const Listed& got = listed.at(name);
    EXPECT_EQ(got.folder, want.folder) << name;
    EXPECT_EQ(got.dots, want.dots) << name;
    EXPECT_EQ(got.path, want.path) << name;
  }
}

// The aircraft folder scan searches for "*.* " with a trailing blank, and with either separator.
TEST_F(FileFindWin32, SearchTextsOfTheScanListTheSame) {
  const std::map<std::string, Listed> plain = ListAll(m_aircraft + "\\*.*");
  ASSERT_EQ(plain.size(), 6u);
  for (const std::string& text :
       {m_aircraft + "\\*.* ", m_aircraft + "/*.* ", m_aircraft + "\\*"}) {
    const std::map<std::string, Listed> listed = ListAll(text);
    ASSERT_EQ(listed.size(), plain.size()) << text;
    for (const auto& [name, entry] : plain) {
      ASSERT_EQ(listed.count(name), 1u) << text << " " << name;
      // The search folder is the full-path form, in which the system writes a backslash for "/".
      EXPECT_EQ(listed.at(name).path, entry.path) << text;
    }
  }
}

TEST_F(FileFindWin32, SearchesThatFindNothing) {
  CFileFind find;
  EXPECT_FALSE(find.FindNextFile());  // no search open
  EXPECT_FALSE(find.FindFile(m_aircraft + "\\"));
  EXPECT_FALSE(find.FindFile(m_aircraft + "/"));
  EXPECT_FALSE(find.FindFile(m_aircraft + "\\missing\\*.*"));
  EXPECT_FALSE(find.FindFile(m_aircraft + "\\*.xyz"));
  EXPECT_FALSE(find.FindFile(""));
  EXPECT_FALSE(find.FindNextFile());
}

TEST_F(FileFindWin32, ANameIsFoundWithoutRegardToCase) {
  CFileFind find;
  ASSERT_TRUE(find.FindFile(m_aircraft + "\\README.TXT"));
  EXPECT_FALSE(find.FindNextFile());
  EXPECT_EQ(find.GetFileName(), "readme.txt");
  EXPECT_FALSE(find.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(find.MatchesMask(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL));
  // A folder looked up by its own name is found too, so it counts as present.
  ASSERT_TRUE(find.FindFile(m_aircraft + "\\f16"));
  find.FindNextFile();
  EXPECT_TRUE(find.MatchesMask(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_FALSE(find.IsDots());
}

// A search text that would not fit the system's path buffer finds nothing, even where the
// folder exists (Wine itself would list it).
TEST_F(FileFindWin32, ASearchTextBeyondThePathLimitFindsNothing) {
  std::filesystem::path deep = m_dir.path();
  while (ProductPath(deep).size() < MAX_PATH) deep /= "Deeper Aircraft Folder";
  std::filesystem::create_directories(deep);
  WriteBytes(deep / "f.ini", "");
  std::error_code error;
  ASSERT_TRUE(std::filesystem::exists(deep / "f.ini", error));
  CFileFind find;
  EXPECT_FALSE(find.FindFile(ProductPath(deep) + "\\*.*"));
}

// Code page 932: the kanji 0x95 0x5C ends with a backslash byte that separates nothing.
class FileFindDoubleByte : public FileFindWin32 {
 protected:
  void SetUp() override {
    if (!platform::IsLeadByte(0x95)) GTEST_SKIP() << "the code page is not double-byte";
    FileFindWin32::SetUp();
  }
};

TEST_F(FileFindDoubleByte, ASearchEndingInATrailBackslashByteFindsTheFile) {
  // Named in UTF-16: the C++ library would split the narrow name at its backslash byte.
  WriteBytes(m_dir.path() / L"Aircraft" / L"F16" / L"\u8868", "jet");
  const std::map<std::string, Listed> listed = ListAll(m_aircraft + "\\F16\\\x95\x5C");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed.begin()->first, "\x95\x5C");
  EXPECT_EQ(listed.begin()->second.path, m_aircraft + "\\F16\\\x95\x5C");
  EXPECT_TRUE(ListAll(m_aircraft + "\\F16\\").empty());
}

}  // namespace
