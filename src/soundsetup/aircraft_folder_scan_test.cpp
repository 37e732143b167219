/*
 * Checks which aircraft folders the scan hands to its callback, in what order and how their paths
 * are spelled. The first three tests lay a small tree in a temporary folder, collect the paths
 * through Visited and compare the whole list, so a missing, extra or misplaced folder fails alike.
 * The last test runs a CSoundSetupRun inside the callback and reads the order of the calls from
 * the numbering in flight/soundlist.ini.
 */
#include "soundsetup/aircraft_folder_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "soundsetup/sound_setup_run.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Lays entries below root: a name ending with "/" is a folder, any other a file.
void Lay(const TempDir& root, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    // An entry must not be empty, as its last character decides what is laid. Parent folders need
    // no entry of their own.
    if (entry.back() == '/') {
      std::filesystem::create_directories(root / entry);
    } else {
      WriteBytes(root / entry, "x");
    }
  }
}

std::vector<std::string> Visited(const std::string& root) {
  std::vector<std::string> visited;
  // The callback fills a local vector, which works because the scan makes its calls before it
  // returns.
  ScanAircraftFolders(root, [&](const std::string& folderPath) { visited.push_back(folderPath); });
  return visited;
}

TEST(AircraftFolderScan, HandsOnEverySubfolderOnceInListingOrder) {
  struct Case {
    const char* label;
    std::vector<std::string> entries;
    std::vector<std::string> folders;  // the names handed on, in order
  };
  // Where a case lays several folders side by side, it lays them in another order than the one
  // expected, F16 before A10 for instance, so a scan that followed the order of creation would
  // fail.
  const Case cases[] = {
      {"two folders and a file",
       {"Objects/Aircraft/F16/", "Objects/Aircraft/readme.txt", "Objects/Aircraft/A10/"},
       {"A10", "F16"}},
      {"names with dots",
       {"Objects/Aircraft/F-16.old/", "Objects/Aircraft/.backup/"},
       {".backup", "F-16.old"}},
      {"one level deep only",
       {"Objects/Aircraft/F16/Textures/", "Objects/Aircraft/F16/Textures/Deeper/",
        "Objects/Aircraft/F16/F16.ini"},
       {"F16"}},
      {"the listing order ignores letter case",
       {"Objects/Aircraft/mig29/", "Objects/Aircraft/B52/", "Objects/Aircraft/a10/"},
       {"a10", "B52", "mig29"}},
      {"files only", {"Objects/Aircraft/readme.txt", "Objects/Aircraft/F16.ini"}, {}},
      {"an empty aircraft folder", {"Objects/Aircraft/"}, {}},
      {"no Aircraft folder", {"Objects/Ground/T72/"}, {}},
      {"no Objects folder", {"flight/"}, {}},
  };
  for (const Case& c : cases) {
    // A new root for each case keeps the folders of one case out of the next one's listing.
    TempDir root;
    Lay(root, c.entries);
    const std::string rootText = ProductPath(root.path()) + "\\";
    std::vector<std::string> expected;
    for (const std::string& folder : c.folders) {
      expected.push_back(rootText + "Objects\\Aircraft\\" + folder + "\\");
    }
    EXPECT_EQ(Visited(rootText), expected) << c.label;
  }
}

TEST(AircraftFolderScan, FolderPathsFollowTheSearchTextNotTheStoredLetterCase) {
  TempDir root;
  Lay(root, {"OBJECTS/aircraft/F16/"});
  const std::string rootText = ProductPath(root.path()) + "\\";
  EXPECT_EQ(Visited(rootText), std::vector<std::string>{rootText + "Objects\\Aircraft\\F16\\"});
}

TEST(AircraftFolderScan, ASearchTextOfMoreThan259BytesFindsNothing) {
  // The search text is the root and 21 more bytes; the root is padded to reach 259 and 260.
  for (const std::size_t length : {std::size_t{259}, std::size_t{260}}) {
    TempDir base;
    const std::string baseText = ProductPath(base.path()) + "\\";
    // With a base of 50 bytes, 259 leaves 259 - 21 - 50 - 2 = 186 bytes of padding, 93 for each
    // folder; 260 leaves 187, split into 93 and 94.
    const std::size_t pad = length - 21 - baseText.size() - 2;  // two more backslashes
    // pad is unsigned, so a base that is too long wraps it round to a huge number, which this
    // stops before the strings are made. Below 400, each half also stays within the 255 bytes that
    // a single name may commonly have.
    ASSERT_LT(pad, 400u);
    const std::string first(pad / 2, 'p');
    const std::string second(pad - pad / 2, 'q');
    const std::string rootText = baseText + first + "\\" + second + "\\";
    ASSERT_EQ(rootText.size() + 21, length);
    // The F16 folder exists for both lengths, so an empty result at 260 comes from the length
    // alone.
    std::filesystem::create_directories(base.path() / first / second / "Objects" / "Aircraft" /
                                        "F16");
    const std::vector<std::string> visited = Visited(rootText);
    if (length == 259) {
      EXPECT_EQ(visited, std::vector<std::string>{rootText + "Objects\\Aircraft\\F16\\"});
    } else {
      EXPECT_TRUE(visited.empty());
    }
  }
}

TEST(AircraftFolderScan, RegistersTheAircraftOneAfterTheOtherInListingOrder) {
  // Each aircraft adds its engine sound to the list: the list's order is the order of the calls.
  TempDir root;
  for (const char* name : {"f16", "A10", "b-52.new"}) {
    const std::string folder = std::string("Objects/Aircraft/") + name + "/";
    WriteBytes(root / (folder + name + ".ini"), "[AircraftData]\r\nAircraftDataFile=d.dat\r\n");
    WriteBytes(root / (folder + "d.dat"),
               std::string("[Sound]\r\nEngineSoundName=") + name + "Engine\r\n");
  }
  WriteBytes(root / "Objects/Aircraft/notes.txt", "[AircraftData]\r\nAircraftDataFile=d.dat\r\n");
  WriteBytes(root / "flight/soundlist.ini", "");
  const std::string rootText = ProductPath(root.path()) + "\\";
  ScanAircraftFolders(rootText, [&](const std::string& folderPath) {
    // Each aircraft gets a run of its own, committed before the scan goes on, so the next run
    // finds this one's entry in the list and numbers on from it: A10Engine at 001, then
    // b-52.newEngine at 002.
    CSoundSetupRun run(rootText);
    run.RegisterAircraftSounds(folderPath);
    run.Commit();
  });

  const std::string list = ReadBytes(root / "flight/soundlist.ini");
  const std::string expectedList =
      "[SoundList]\r\nSoundFile001=A10Engine\r\nSoundFile002=b-52.newEngine\r\n"
      "SoundFile003=f16Engine\r\n\r\n";
  // Only the head is compared, as the parameter sections of the three sounds follow it.
  EXPECT_EQ(list.substr(0, expectedList.size()), expectedList);
}

}  // namespace
