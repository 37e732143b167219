#include "soundsetup/staged_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file.h"
#include "settings/settings_document.h"
#include "soundsetup/run_report.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Found = CStagedInstallation::Found;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::StampedSnapshot;
using testing_support::TempDir;
using testing_support::WriteBytes;

constexpr unsigned kRead = CFile::modeRead | CFile::shareDenyNone;

class StagedInstallation : public testing::Test {
 protected:
  std::string Path(const std::string& relative) const {
    return ProductPath(m_dir.path()) + "\\" + relative;
  }
  // What a read of the file at relative finds: "<missing>", "<unreadable>", or its bytes.
  std::string Seen(const std::string& relative) {
    CStagedInstallation::FileRead read = m_installation.Read(Path(relative), kRead);
    if (read.found == Found::kMissing) return "<missing>";
    if (read.found == Found::kUnreadable) return "<unreadable>";
    return std::string(read.bytes.View());
  }
  bool Commit() {
    CRunReport untold;
    return m_installation.Commit(Path("flight\\soundlist.ini"), untold);
  }

  TempDir m_dir;
  CStagedInstallation m_installation;
};

// Files the run makes and deletes are there or gone for every later read, by any spelling of
// their paths, and on the disk only once the run commits.
TEST_F(StagedInstallation, ReadsSeeTheChangesThatOnlyTheCommitWrites) {
  WriteBytes(m_dir / "A/empty.dat", "");
  WriteBytes(m_dir / "A/kept.dat", "kept");
  fs::create_directories(m_dir / "B/folder.dat");
  const auto before = StampedSnapshot(m_dir.path());

  EXPECT_TRUE(m_installation.Create(Path("A\\New.ini"), ""));
  EXPECT_TRUE(m_installation.Remove(Path("A\\empty.dat")));
  EXPECT_FALSE(m_installation.Remove(Path("a\\EMPTY.DAT"))) << "deleted twice";
  EXPECT_FALSE(m_installation.Remove(Path("B\\folder.dat"))) << "a folder is no file";
  EXPECT_FALSE(m_installation.Remove(Path("A\\missing.dat")));
  EXPECT_FALSE(m_installation.Create(Path("Nowhere\\x.ini"), "")) << "no such folder";

  EXPECT_EQ(Seen("a\\NEW.INI"), "");
  EXPECT_TRUE(m_installation.Exists(Path("A\\new.ini")));
  EXPECT_EQ(Seen("A\\Empty.dat"), "<missing>");
  EXPECT_FALSE(m_installation.Exists(Path("A\\empty.dat")));
  EXPECT_EQ(Seen("A\\kept.dat"), "kept");
  EXPECT_EQ(Seen("B\\folder.dat"), "<unreadable>");
  EXPECT_EQ(StampedSnapshot(m_dir.path()), before) << "written before the commit";

  EXPECT_TRUE(Commit());
  EXPECT_EQ(testing_support::FileNames(m_dir / "A"),
            (std::set<std::string>{"New.ini", "kept.dat"}));
  EXPECT_EQ(ReadBytes(m_dir / "A/New.ini"), "");
}

// A file deleted and made again ends as it was, untouched; one made and deleted again never
// comes to the disk.
TEST_F(StagedInstallation, AChangeUndoneLaterIsNoChange) {
  WriteBytes(m_dir / "A/A.ini", "");
  const auto before = StampedSnapshot(m_dir.path());
  EXPECT_TRUE(m_installation.Remove(Path("A\\A.ini")));
  EXPECT_TRUE(m_installation.Create(Path("A\\A.ini"), ""));
  EXPECT_TRUE(m_installation.Create(Path("A\\B.ini"), ""));
  EXPECT_TRUE(m_installation.Remove(Path("A\\b.INI")));
  EXPECT_EQ(Seen("A\\B.ini"), "<missing>");
  EXPECT_TRUE(Commit());
  EXPECT_EQ(StampedSnapshot(m_dir.path()), before);
}

// The list that a document holds reads as the document's written form by another path; a hard
// link to it is a file of its own, which a save of the list does not reach.
TEST_F(StagedInstallation, TheHeldListReadsAsTheDocumentByAnyPath) {
  WriteBytes(m_dir / "flight/soundlist.ini", "[SoundList]\r\nSoundFile001=a.wav\r\n");
  fs::create_hard_link(m_dir / "flight/soundlist.ini", m_dir / "hard.ini");
  CSettingsDocument list;
  SettingsFileLoad loaded;
  bool opened = false;
  ASSERT_EQ(m_installation.LoadList(Path("flight\\soundlist.ini"), list, loaded, opened), 1);
  EXPECT_TRUE(opened && loaded.identity);
  list.SetValue("SoundList", "SoundFile002", "b.wav");
  const std::string form = "[SoundList]\r\nSoundFile001=a.wav\r\nSoundFile002=b.wav\r\n\r\n";
  EXPECT_EQ(Seen("FLIGHT\\..\\flight\\SoundList.INI"), form);
  EXPECT_EQ(Seen("hard.ini"), "[SoundList]\r\nSoundFile001=a.wav\r\n");
  EXPECT_TRUE(m_installation.ListIsHeldBy(list));

  EXPECT_TRUE(Commit());
  EXPECT_EQ(ReadBytes(m_dir / "flight/soundlist.ini"), form);
  EXPECT_EQ(ReadBytes(m_dir / "hard.ini"), "[SoundList]\r\nSoundFile001=a.wav\r\n");
}

// An empty list deleted as a data file is gone, and the next load makes it again, empty.
TEST_F(StagedInstallation, ADeletedListIsMadeAgainByItsNextLoad) {
  WriteBytes(m_dir / "flight/soundlist.ini", "");
  CSettingsDocument first;
  SettingsFileLoad loaded;
  bool opened = false;
  ASSERT_EQ(m_installation.LoadList(Path("flight\\soundlist.ini"), first, loaded, opened), 1);
  EXPECT_TRUE(m_installation.Remove(Path("flight\\SOUNDLIST.INI")));
  EXPECT_FALSE(m_installation.ListIsHeldBy(first));
  EXPECT_EQ(Seen("flight\\soundlist.ini"), "<missing>");

  CSettingsDocument second;
  SettingsFileLoad again;
  ASSERT_EQ(m_installation.LoadList(Path("flight\\soundlist.ini"), second, again, opened), 1);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(again.identity) << "made by the run, not read from the disk";
  second.SetValue("SoundList", "SoundFile001", "z.wav");
  EXPECT_TRUE(Commit());
  EXPECT_EQ(ReadBytes(m_dir / "flight/soundlist.ini"), "[SoundList]\r\nSoundFile001=z.wav\r\n\r\n");
}

// A deletion takes a link itself: the file it led to stays, for reads and on the disk.
TEST_F(StagedInstallation, ADeletedLinkLeavesWhatItLedTo) {
  WriteBytes(m_dir / "A/target.dat", "");
  std::error_code error;
  fs::create_symlink(m_dir / "A/target.dat", m_dir / "A/link.dat", error);
  if (error) GTEST_SKIP() << "no symbolic links here";
  EXPECT_TRUE(m_installation.Remove(Path("A\\link.dat")));
  EXPECT_EQ(Seen("A\\link.dat"), "<missing>");
  EXPECT_EQ(Seen("A\\target.dat"), "");
  EXPECT_TRUE(Commit());
  EXPECT_FALSE(fs::is_symlink(m_dir / "A/link.dat"));
  EXPECT_TRUE(fs::exists(m_dir / "A/target.dat"));
}

}  // namespace
