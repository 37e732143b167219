// Changes that the system refuses for lack of rights: a folder, or a file, that the program's user
// may not write to, though it is not marked read-only. Root may write anywhere: run as root, each
// change is made by a child process that first gives up root for the unprivileged user "nobody".
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/change_failure.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::ChangeFailure;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr uid_t kNobody = 65534;

// What change tells, made by a user without root's rights: this process when it has none, else a
// child that gives them up first. -1 when the child could not run it.
int FailureAsUnprivileged(const std::function<bool()>& change) {
  if (::geteuid() != 0) {
    change();
    return static_cast<int>(platform::LastChangeFailure());
  }
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
    change();
    ::_exit(static_cast<int>(platform::LastChangeFailure()));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 100 ? -1 : WEXITSTATUS(status);
}

class RightsPosix : public testing::Test {
 protected:
  void SetUp() override {
    // The installation as another user's: everyone may read it, no one else may write it.
    WriteBytes(m_dir / "flight/soundlist.ini", "[SoundList]\r\n");
    WriteBytes(m_dir / "flight/locked.ini", "locked");
    fs::permissions(m_dir / "flight/locked.ini", fs::perms(0444));
    WriteBytes(m_dir / "open/soundlist.ini", "[SoundList]\r\n");
    fs::permissions(m_dir.path(), fs::perms(0755));
    fs::permissions(m_dir / "open", fs::perms(0777));
    fs::permissions(m_dir / "flight", fs::perms(0755));
    if (::geteuid() != 0) {
      // The folders are this user's own: take the rights from the owner too, the read-only mark of
      // the files stays off.
      fs::permissions(m_dir / "flight", fs::perms(0555));
      fs::permissions(m_dir / "open/soundlist.ini", fs::perms(0444 | 0022));
    }
  }
  std::string Path(const char* relative) const { return ProductPath(m_dir / relative); }
  testing_support::TempDir m_dir;
};

TEST_F(RightsPosix, ChangesThatTheUserMayNotMakeLackRights) {
  const std::string list = Path("flight/soundlist.ini");
  const struct {
    const char* what;
    std::function<bool()> change;
    ChangeFailure failure;
  } cases[] = {
      {"save in a folder of another user's",
       [&] { return platform::ReplaceFileContents(list, "x"); }, ChangeFailure::kLacksRights},
      {"delete from it", [&] { return platform::RemoveFile(list); }, ChangeFailure::kLacksRights},
      {"create in it",
       [&] {
         CFile file;
         return file.Open(Path("flight/made.ini"), CFile::modeWrite | CFile::modeCreate);
       },
       ChangeFailure::kLacksRights},
      {"create a missing list for a load",
       [&] {
         CFile file;
         return file.Open(Path("flight/missing.ini"),
                          CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate);
       },
       ChangeFailure::kLacksRights},
      {"write a file of another user's in an open folder",
       [&] {
         CFile file;
         return file.Open(Path("open/soundlist.ini"), CFile::modeWrite | CFile::modeNoTruncate);
       },
       ChangeFailure::kLacksRights},
      {"save over that file",
       [&] { return platform::ReplaceFileContents(Path("open/soundlist.ini"), "x"); },
       ChangeFailure::kLacksRights},
      // The read-only mark wins: no rights would change that file.
      {"save over a read-only file there",
       [&] { return platform::ReplaceFileContents(Path("flight/locked.ini"), "x"); },
       ChangeFailure::kOther},
      {"delete a read-only file there",
       [&] { return platform::RemoveFile(Path("flight/locked.ini")); }, ChangeFailure::kOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureAsUnprivileged(c.change), static_cast<int>(c.failure)) << c.what;
  }
  EXPECT_EQ(ReadBytes(m_dir / "flight/soundlist.ini"), "[SoundList]\r\n");
  EXPECT_EQ(ReadBytes(m_dir / "open/soundlist.ini"), "[SoundList]\r\n");
  EXPECT_FALSE(fs::exists(m_dir / "flight/made.ini"));
}

}  // namespace
