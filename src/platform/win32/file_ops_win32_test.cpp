#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/file_ops.h"
#include "support/temp_dir.h"

namespace {

using platform::ReplaceFileContents;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

class FileOpsWin32 : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_dir / "flight");
    m_target = ProductPath(m_dir / "flight/soundlist.ini");
  }
  void TearDown() override { SetFileAttributesA(m_target.c_str(), FILE_ATTRIBUTE_NORMAL); }

  std::set<std::string> Listing() const { return testing_support::FileNames(m_dir / "flight"); }

  TempDir m_dir;
  std::string m_target;
};

TEST_F(FileOpsWin32, ReplacesTheWholeContent) {
  WriteBytes(m_dir / "flight/soundlist.ini", std::string(5000, 'o'));
  ASSERT_TRUE(ReplaceFileContents(m_target, "[SoundList]\r\n"));
  EXPECT_EQ(ReadBytes(m_dir / "flight/soundlist.ini"), "[SoundList]\r\n");
  ASSERT_TRUE(ReplaceFileContents(m_target, ""));
  EXPECT_EQ(ReadBytes(m_dir / "flight/soundlist.ini"), "");
  EXPECT_EQ(Listing(), std::set<std::string>{"soundlist.ini"});
}

TEST_F(FileOpsWin32, AMissingTargetIsCreatedUnderTheNameAsWritten) {
  ASSERT_TRUE(ReplaceFileContents(ProductPath(m_dir / "flight/SOUNDLIST.INI"), "x"));
  EXPECT_EQ(Listing(), std::set<std::string>{"SOUNDLIST.INI"});
  // Windows matches the name without regard to case: the file keeps the name it has.
  ASSERT_TRUE(ReplaceFileContents(m_target, "y"));
  EXPECT_EQ(ReadBytes(m_dir / "flight/SOUNDLIST.INI"), "y");
  EXPECT_EQ(Listing().size(), 1u);
  EXPECT_FALSE(ReplaceFileContents(ProductPath(m_dir / "missing/soundlist.ini"), "x"));
}

TEST_F(FileOpsWin32, AReadOnlyTargetIsRespected) {
  WriteBytes(m_dir / "flight/soundlist.ini", "old");
  ASSERT_TRUE(SetFileAttributesA(m_target.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(ReplaceFileContents(m_target, "new"));
  EXPECT_EQ(ReadBytes(m_dir / "flight/soundlist.ini"), "old");
  EXPECT_NE(GetFileAttributesA(m_target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(Listing(), std::set<std::string>{"soundlist.ini"});
}

// A program that keeps the sound list open without letting it be replaced (the game itself, an
// editor) makes the save fail after the retries, without harm.
TEST_F(FileOpsWin32, ATargetHeldOpenByAnotherProgramStaysAsItIs) {
  WriteBytes(m_dir / "flight/soundlist.ini", "old");
  HANDLE held = CreateFileA(m_target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ReplaceFileContents(m_target, "new"));
  CloseHandle(held);
  EXPECT_EQ(ReadBytes(m_dir / "flight/soundlist.ini"), "old");
  EXPECT_EQ(Listing(), std::set<std::string>{"soundlist.ini"});
}

// The temporary file's name is 32 characters longer than the target's: a target that fits the
// 260-character limit is saved all the same, on both sides of the length where the temporary
// name stops fitting, and up to the longest path the limit lets the player's tools name.
TEST_F(FileOpsWin32, ASaveWorksWheneverItsTargetPathDoes) {
  const std::string base = ProductPath(m_dir.path());
  for (const std::size_t length : {200u, 226u, 227u, 228u, 240u, 259u}) {
    const std::size_t folderLength = length - base.size() - sizeof "\\soundlist.ini";
    ASSERT_LT(folderLength, 256u) << length;
    const std::string folder(folderLength, 'f');
    std::filesystem::create_directories(m_dir / folder);
    const std::string target = base + "\\" + folder + "\\soundlist.ini";
    ASSERT_EQ(target.size(), length);
    WriteBytes(m_dir / (folder + "/soundlist.ini"), "old");
    EXPECT_TRUE(ReplaceFileContents(target, "[SoundList]\r\n")) << length;
    // Spelled with the separators and dots that the system reads as the same path.
    const std::string spelled = base + "/" + folder + "\\.\\soundlist.ini";
    EXPECT_TRUE(ReplaceFileContents(spelled, "again")) << spelled.size();
    EXPECT_EQ(ReadBytes(m_dir / (folder + "/soundlist.ini")), "again") << length;
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir / folder)) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::set<std::string>{"soundlist.ini"}) << length;
    std::filesystem::remove_all(m_dir / folder);
  }
}

TEST_F(FileOpsWin32, TargetsThatAreNoFiles) {
  EXPECT_FALSE(ReplaceFileContents(ProductPath(m_dir / "flight") + "\\", "x"));
  EXPECT_FALSE(ReplaceFileContents(ProductPath(m_dir / "flight"), "x"));
  EXPECT_TRUE(std::filesystem::is_directory(m_dir / "flight"));
  EXPECT_TRUE(Listing().empty());
  EXPECT_FALSE(ReplaceFileContents("", "x"));
}

TEST_F(FileOpsWin32, RemoveFileDeletesFilesOnly) {
  WriteBytes(m_dir / "flight/f16.dat", "");
  EXPECT_TRUE(platform::RemoveFile(ProductPath(m_dir / "flight/F16.DAT")));
  EXPECT_FALSE(platform::RemoveFile(ProductPath(m_dir / "flight/F16.DAT")));
  std::filesystem::create_directories(m_dir / "flight/sub");
  EXPECT_FALSE(platform::RemoveFile(ProductPath(m_dir / "flight/sub")));
  EXPECT_TRUE(std::filesystem::is_directory(m_dir / "flight/sub"));
}

}  // namespace
