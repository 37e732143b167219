// The report of a preview and of a scripted run on trees where it most matters that it tells the
// truth: a list made without the game's stock sounds, a list that is left alone, a folder that is
// no installation. On each tree the preview says exactly what the scripted run then says, on a
// copy, and -y ends with the exit code of what it found.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/run_start.h"
#include "app/sound_setup_app.h"
#include "support/catalog_writer.h"
#include "support/command_line_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CatalogMember;
using testing_support::ProductPath;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WriteCatalog;

using Result = testing_support::CommandLineResult;
using testing_support::RunCommandLine;

// Lays out one aircraft whose settings file is named after the last part of the folder, so
// "Objects/Aircraft/A" gets A.ini, pointing to a.dat. The data file names no afterburner sound,
// which is why the expected lines say "afterburner none".
void Aircraft(const fs::path& root, const std::string& folder, const std::string& engine) {
  const std::string name = folder.substr(folder.find_last_of('/') + 1);
  WriteBytes(root / folder / (name + ".ini"), "[AircraftData]\r\nAircraftDataFile=a.dat\r\n");
  WriteBytes(root / folder / "a.dat", "[Sound]\r\nEngineSoundName=" + engine + "\r\n");
}

// Empty fields are expectations too: no lines means that standard output must be empty, and no
// error means the same for standard error.
struct Tree {
  const char* what;
  std::function<void(const fs::path&)> layOut;
  std::vector<std::string> lines;  // each a whole line of standard output
  std::string error;               // what standard error holds, in part; empty for nothing
  int exitCode;                    // of -y
};

TEST(CommandLineReport, TellsTheTruthOnEveryTree) {
  // The stock list already uses SoundFile001, so a sound added to the restored list must get
  // SoundFile002.
  const std::string member = "[SoundList]\r\nSoundFile001=stock.wav\r\n\r\n";
  const std::vector<Tree> trees = {
      {"no catalog",
       [](const fs::path& root) {
         // The flight folder exists but holds neither list nor catalog.
         fs::create_directories(root / "flight");
         Aircraft(root, "Objects/Aircraft/A", "a.wav");
       },
       {"aircraft Objects/Aircraft/A: engine a.wav (added), afterburner none",
        "created flight/soundlist.ini without the game's stock sounds: flight/flightdata.cat is "
        "missing",
        "added [SoundList] SoundFile001=a.wav"},
       "",
       0},
      {"a damaged catalog",
       [](const fs::path& root) {
         // The catalog is there but its bytes are not one, so the reason given must change from
         // missing to damaged.
         WriteBytes(root / "flight/flightdata.cat", "not a catalog");
         Aircraft(root, "Objects/Aircraft/A", "a.wav");
       },
       {"created flight/soundlist.ini without the game's stock sounds: flight/flightdata.cat is "
        "damaged"},
       "",
       0},
      {"a catalog without the list",
       [](const fs::path& root) {
         // A well-formed catalog whose only member has another name: the reason must be the absent
         // list, not damage.
         WriteBytes(root / "flight/flightdata.cat", WriteCatalog({{"other.ini", "x"}}));
         Aircraft(root, "Objects/Aircraft/A", "a.wav");
       },
       {"created flight/soundlist.ini without the game's stock sounds: flight/flightdata.cat "
        "holds no sound list"},
       "",
       0},
      {"a catalog with the list",
       [&member](const fs::path& root) {
         // The member's name is in capitals, and the report must spell the restored file the same
         // way.
         WriteBytes(root / "flight/flightdata.cat", WriteCatalog({{"SOUNDLIST.INI", member}}));
         Aircraft(root, "Objects/Aircraft/A", "a.wav");
       },
       {"restored flight/SOUNDLIST.INI from flight/flightdata.cat",
        "added [SoundList] SoundFile002=a.wav"},
       "",
       0},
      {"a list ending inside a header",
       [](const fs::path& root) {
         // The last header has no closing bracket. The run must refuse the whole list rather than
         // add to it, although the entries before that header are complete.
         WriteBytes(root / "flight/soundlist.ini", "[SoundList]\r\nSoundFile001=s.wav\r\n[Open");
         Aircraft(root, "Objects/Aircraft/A", "a.wav");
       },
       {"aircraft Objects/Aircraft/A: engine a.wav (not registered: the list cannot be read), "
        "afterburner none",
        "no changes"},
       "could not read flight/soundlist.ini: it does not read to its end; left as it is\n",
       1},
      {"a list that cannot be opened",
       [](const fs::path& root) {
         // A folder in the place of the list makes opening it fail without relying on permissions,
         // which some users bypass. The expected error stops after the colon, so the system's own
         // reason is not pinned down.
         fs::create_directories(root / "flight/soundlist.ini");
         Aircraft(root, "Objects/Aircraft/A", "a.wav");
       },
       {"no changes"},
       "could not open flight/soundlist.ini: ",
       1},
      {"an empty root",
       [](const fs::path&) {},
       {},
       " is no game installation; -C DIR names one\n",
       1},
  };
  for (const Tree& tree : trees) {
    TempDir dir;
    tree.layOut(dir / "preview");
    // Needed for the empty root, whose layOut creates nothing: the copy below must have a source.
    // For the other trees it does nothing.
    fs::create_directories(dir / "preview");
    // Copied before either run, so that both start from the same state and the scripted run cannot
    // profit from anything the preview did.
    fs::copy(dir / "preview", dir / "run", fs::copy_options::recursive);
    // The flags are preview, scripted and verbose, in the order of RunOptions.
    const Result preview = RunCommandLine(dir / "preview", {true, false, true});
    const Result scripted = RunCommandLine(dir / "run", {false, true, true});
    EXPECT_EQ(preview.out, scripted.out) << tree.what;
    // The same but for the folder named.
    std::string previewError = preview.err;
    // An error may name the root, which ends in "preview" for one run and "run" for the other.
    // Only the first occurrence is replaced, and 7 is the length of "preview"; a message without
    // it is compared as it is.
    if (const std::size_t at = previewError.find("preview"); at != std::string::npos) {
      previewError.replace(at, 7, "run");
    }
    EXPECT_EQ(previewError, scripted.err) << tree.what;
    // A preview ends with 0 on every tree, even where -y ends with 1, as with the unreadable list.
    EXPECT_EQ(preview.exitCode, 0) << tree.what;
    EXPECT_EQ(scripted.exitCode, tree.exitCode) << tree.what;
    for (const std::string& line : tree.lines) {
      // The line breaks on both sides make this a match of a whole line, and the one put in front
      // lets the first line of the output match too.
      EXPECT_NE(("\n" + scripted.out).find("\n" + line + "\n"), std::string::npos)
          << tree.what << ": no line \"" << line << "\" in\n"
          << scripted.out;
    }
    // A search for an empty text would succeed in any output, so silence needs a comparison of its
    // own.
    if (tree.error.empty()) {
      EXPECT_EQ(scripted.err, "") << tree.what;
    } else {
      EXPECT_NE(scripted.err.find(tree.error), std::string::npos)
          << tree.what << ": " << scripted.err;
      // The first line break must be the last character. An empty output would pass here, as npos
      // equals 0 - 1, but the search above has already failed it.
      EXPECT_EQ(scripted.err.find('\n'), scripted.err.size() - 1) << tree.what << ": one line";
    }
    // With no lines listed the loop above checks nothing, so the empty root is held to silence
    // here.
    if (tree.lines.empty()) {
      EXPECT_EQ(scripted.out, "") << tree.what;
    }
  }
}

}  // namespace
