// The report's texts beyond ASCII: sound names read in the game's code page and folder names of
// the disk, shown in the terminal's UTF-8, the same in a preview (-n -v) and in the scripted run
// (-y -v) on a copy; a settings file that the run creates is spelled as the creation names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run_start.h"
#include "app/sound_setup_app.h"
#include "posix/ansi_code_page.h"
#include "posix/terminal_encoding.h"
#include "support/command_line_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProductPath;
using testing_support::TempDir;
using testing_support::WriteBytes;

std::string Report(const fs::path& root, RunOptions options) {
  return testing_support::RunCommandLine(root, options).out;
}

class CommandLineReportTexts : public testing::Test {
 protected:
  ~CommandLineReportTexts() override {
    platform::posix::UseAnsiCodePageForTesting(0);
    platform::posix::UseUtf8TerminalForTesting(std::nullopt);
  }
};

TEST_F(CommandLineReportTexts, AreTheTerminalsAndTheDisks) {
  struct Case {
    unsigned codePage;
    std::string folder;  // on the disk, UTF-8
    std::string sound;   // in the code page, as the data file holds it
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1252,
       "Objects/Aircraft/\xC3\x89\x63lair",
       "caf\xE9.wav",
       {"aircraft Objects/Aircraft/\xC3\x89\x63lair: engine caf\xC3\xA9.wav (added), afterburner "
        "none",
        "added [SoundList] SoundFile001=caf\xC3\xA9.wav", "defaults [caf\xC3\xA9.wav]"}},
      // 0x81 is no character of code page 1252.
      {1252, "Objects/Aircraft/A", "a\x81.wav", {"added [SoundList] SoundFile001=a\\x81.wav"}},
      // The second byte of the double-byte character is a backslash byte.
      {932,
       "Objects/Aircraft/\xE8\xA1\xA8",
       "\x95\x5C.wav",
       {"aircraft Objects/Aircraft/\xE8\xA1\xA8: engine \xE8\xA1\xA8.wav (added), afterburner none",
        "added [SoundList] SoundFile001=\xE8\xA1\xA8.wav"}},
  };
  for (const Case& c : cases) {
    platform::posix::UseAnsiCodePageForTesting(c.codePage);
    platform::posix::UseUtf8TerminalForTesting(true);
    TempDir dir;
    const fs::path folder = dir / ("preview/" + c.folder);
    const std::string name = c.folder.substr(c.folder.find_last_of('/') + 1);
    WriteBytes(dir / "preview/flight/soundlist.ini", "");
    WriteBytes(folder / (name + ".ini"), "[AircraftData]\r\nAircraftDataFile=a.dat\r\n");
    WriteBytes(folder / "a.dat", "[Sound]\r\nEngineSoundName=" + c.sound + "\r\n");
    fs::copy(dir / "preview", dir / "run", fs::copy_options::recursive);
    const std::string preview = Report(dir / "preview", {true, false, true});
    const std::string scripted = Report(dir / "run", {false, true, true});
    EXPECT_EQ(preview, scripted) << c.codePage << " " << c.folder;
    for (const std::string& line : c.lines) {
      EXPECT_NE(("\n" + scripted).find("\n" + line + "\n"), std::string::npos)
          << "no line \"" << line << "\" in\n"
          << scripted;
    }
  }
}

// A folder whose name the disk spells in other letter case than the program composes it: the
// settings file that the run creates is reported, before and after, as it then stands.
TEST_F(CommandLineReportTexts, SpellACreatedFileAsItWillStand) {
  platform::posix::UseAnsiCodePageForTesting(1252);
  platform::posix::UseUtf8TerminalForTesting(true);
  TempDir dir;
  WriteBytes(dir / "preview/flight/soundlist.ini", "");
  fs::create_directories(dir / "preview/OBJECTS/Aircraft/\xC3\x89\x63lair");
  fs::copy(dir / "preview", dir / "run", fs::copy_options::recursive);
  const std::string preview = Report(dir / "preview", {true, false, true});
  const std::string scripted = Report(dir / "run", {false, true, true});
  EXPECT_EQ(preview, scripted);
  EXPECT_NE(scripted.find("created OBJECTS/Aircraft/\xC3\x89\x63lair/\xC3\x89\x63lair.ini\n"),
            std::string::npos)
      << scripted;
  EXPECT_TRUE(fs::exists(dir / "run/OBJECTS/Aircraft/\xC3\x89\x63lair/\xC3\x89\x63lair.ini"));
}

}  // namespace
