/*
 * Checks CFile against real files in a temporary folder: which opens the share and create flags
 * allow, that folders are refused, and what reads, seeks and lengths give at the edges of a file
 * and after Close. Content is prepared and read back through the test helpers, not through CFile,
 * so a fault in CFile cannot hide itself. One test arms an injected read failure, which the
 * fixture clears afterwards.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/fault_injection.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

class FileWin32 : public testing::Test {
 protected:
  // An injected failure still armed when a test stops early would otherwise reach the next test.
  void TearDown() override { platform::fault::Clear(); }

  std::string Path(std::string_view relative) const { return ProductPath(m_dir / relative); }

  TempDir m_dir;
};

// What another program may still do with a file that the game's tools hold open.
TEST_F(FileWin32, ShareFlagsDecideWhatOthersMayOpen) {
  struct Case {
    unsigned share;
    bool otherReads;
    bool otherWrites;
  };
  const Case cases[] = {
      {CFile::shareExclusive, false, false}, {CFile::shareDenyWrite, true, false},
      {CFile::shareDenyRead, false, true},   {CFile::shareDenyNone, true, true},
      {CFile::shareCompat, true, true},
  };
  WriteBytes(m_dir / "soundlist.ini", "[SoundList]\r\n");
  // Both objects live for one round only, so their destructors free the file before the next share
  // mode is tried.
  for (const Case& c : cases) {
    CFile held;
    ASSERT_TRUE(held.Open(Path("soundlist.ini"), CFile::modeRead | c.share)) << c.share;
    CFile other;
    // The second open denies nothing itself, so only the share mode of the first one can refuse
    // it.
    EXPECT_EQ(other.Open(Path("soundlist.ini"), CFile::modeRead | CFile::shareDenyNone),
              c.otherReads)
        << c.share;
    other.Close();
    EXPECT_EQ(other.Open(Path("soundlist.ini"), CFile::modeWrite | CFile::shareDenyNone),
              c.otherWrites)
        << c.share;
  }
}

TEST_F(FileWin32, CreateFlagsDecideWhatHappensToTheFile) {
  CFile file;
  EXPECT_FALSE(file.Open(Path("missing.ini"), CFile::modeRead));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Open(Path("missing.ini"), CFile::modeWrite));

  WriteBytes(m_dir / "kept.ini", "old content");
  // With modeNoTruncate an existing file is opened as it is: the 11 bytes of "old content" are
  // still there.
  ASSERT_TRUE(
      file.Open(Path("kept.ini"), CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate));
  EXPECT_EQ(file.GetLength(), 11);
  file.Close();
  EXPECT_EQ(ReadBytes(m_dir / "kept.ini"), "old content");

  ASSERT_TRUE(file.Open(Path("kept.ini"), CFile::modeWrite | CFile::modeCreate));
  // The old content goes at the open itself, before anything is written.
  EXPECT_EQ(file.GetLength(), 0);
  ASSERT_TRUE(file.Write("new", 3));
  file.Close();
  EXPECT_EQ(ReadBytes(m_dir / "kept.ini"), "new");

  ASSERT_TRUE(
      file.Open(Path("made.ini"), CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate));
  file.Close();
  EXPECT_EQ(ReadBytes(m_dir / "made.ini"), "");
}

TEST_F(FileWin32, AFolderNeverOpensAsAFile) {
  std::filesystem::create_directories(m_dir / "Objects");
  CFile file;
  EXPECT_FALSE(file.Open(Path("Objects"), CFile::modeRead | CFile::shareDenyNone));
  // Creating must not put a file in the folder's place either, which the is_directory check below
  // confirms.
  EXPECT_FALSE(file.Open(Path("Objects"), CFile::modeWrite | CFile::modeCreate));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(std::filesystem::is_directory(m_dir / "Objects"));
}

TEST_F(FileWin32, ReadsSeeksAndMeasures) {
  WriteBytes(m_dir / "flightdata.cat", "0123456789");
  CFile file;
  // The file was written in lower case: Windows finds it under either spelling.
  ASSERT_TRUE(file.Open(Path("FLIGHTDATA.CAT"), CFile::modeRead | CFile::shareExclusive));
  EXPECT_EQ(file.Seek(4, CFile::begin), 4);
  EXPECT_EQ(file.GetLength(), 10);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "456");
  // Two before the end of 10 bytes is position 8, so a read of 16 gets the last 2 bytes and the
  // next one gets 0, the mark of the end.
  EXPECT_EQ(file.Seek(-2, CFile::end), 8);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 2);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
  // A position before the start is refused, but one past the end is valid and reads there give 0.
  EXPECT_EQ(file.Seek(-1, CFile::begin), -1);
  EXPECT_EQ(file.Seek(20, CFile::begin), 20);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);

  platform::fault::FailAt(platform::fault::Step::kRead, 1);
  EXPECT_EQ(file.Seek(0, CFile::begin), 0);
  // The injected failure returns before the system is asked, so the position stays at 0 and the
  // next read gets its 4 bytes.
  EXPECT_EQ(file.Read(buffer, 4), -1);
  EXPECT_EQ(file.Read(buffer, 4), 4);

  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Read(buffer, 4), -1);
  EXPECT_EQ(file.GetLength(), -1);
  EXPECT_EQ(file.Seek(0, CFile::begin), -1);
  EXPECT_FALSE(file.Write("x", 1));
}

// A file opened for reading refuses writes and the other way round: the result says so.
TEST_F(FileWin32, RefusedTransfersAreFailures) {
  WriteBytes(m_dir / "f16.ini", "abc");
  CFile file;
  ASSERT_TRUE(file.Open(Path("f16.ini"), CFile::modeRead));
  EXPECT_FALSE(file.Write("x", 1));
  file.Close();
  ASSERT_TRUE(file.Open(Path("f16.ini"), CFile::modeWrite));
  char buffer[4];
  // The result has to be -1 and not 0, which would look like the end of the file.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), -1);
  file.Close();
  // This also shows that modeWrite without modeCreate does not empty the file.
  EXPECT_EQ(ReadBytes(m_dir / "f16.ini"), "abc");
}

}  // namespace
