// A run loads the sound list once, registers every aircraft into that one document and writes it
// once, at its end. These tests run seeded random installations twice, once as a run and once
// loading, changing and saving the list for every aircraft, and require the same files at the end.
// The lists and data files hold texts that do not read back as themselves once written (blanks or a
// tab kept before a NUL, a header alone, keys of blanks), brought in by the stock list or by any
// aircraft, the last one included; installations of one to three aircraft as well as larger ones;
// aircraft files that are the list by another path; and now and then another program changes the
// list while the run holds it.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "save_per_aircraft.h"
#include "settings/settings_document.h"
#include "settings/settings_writer.h"
#include "soundsetup/aircraft_folder_scan.h"
#include "soundsetup/sound_setup_run.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_view_literals;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::Snapshot;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Sound names as data files give them, the awkward ones among them: blanks kept before a NUL
// ("a.wav \0..." is read as "a.wav "), letter case that differs from a listed name, a ']', the
// sentinel and nothing at all. Each awkward one is there twice, so that random draws hit it often.
const std::string_view kSoundNames[] = {
    "stock_a.wav"sv, "STOCK_A.wav"sv,   "stock_b.wav"sv,   "new_1.wav"sv,   "new_2.wav"sv,
    "new_3.wav"sv,   "blank.wav \0x"sv, "blank.wav \0x"sv, "tab.wav\t\0"sv, "tab.wav\t\0"sv,
    "A \0junk"sv,    " lead.wav"sv,     "x]y.wav"sv,       "error"sv,       ""sv,
    "a=b.wav"sv,
};

// Lines of a stock list, well-formed and not: a value with blanks before a NUL, a header alone, a
// header with a NUL, a lone CR, keys of blanks, a duplicate in other letter case, a comment.
const std::string_view kListLines[] = {
    "SoundFile001=stock_a.wav"sv,
    "SoundFile002=stock_b.wav"sv,
    "SoundFile003=hand.wav \0junk"sv,
    "soundfile002=stock_c.wav"sv,
    "SoundFile005=past_a_gap.wav"sv,
    "[stock_a.wav]"sv,
    "Priority=HIGH"sv,
    "MaxDist= 1000.00 "sv,
    "[Empty]"sv,
    "[stock_b.wav\0tail]"sv,
    "Looped=FALSE\rX"sv,
    "  =blank key"sv,
    "; a comment"sv,
    "[SoundList]"sv,
    "SoundFile004=A \0junk"sv,
    "[A ]"sv,
    "Priority=LOW"sv,
    "[Header alone]"sv,
    "\t =tab key"sv,
};

template <std::size_t N>
std::string Pick(std::mt19937& random, const std::string_view (&texts)[N]) {
  return std::string(texts[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)]);
}

// A random installation under root: a stock list (or none), and aircraft whose data files name
// sounds from kSoundNames; now and then a data file that is empty or missing.
void LayOut(const std::filesystem::path& root, std::mt19937& random, bool listAsDataFile) {
  std::filesystem::create_directories(root / "flight");
  if (random() % 8 != 0) {
    std::string list = "[SoundList]\r\n";
    const std::size_t lines = 2 + random() % 12;
    for (std::size_t i = 0; i < lines; ++i) list += Pick(random, kListLines) + "\r\n";
    WriteBytes(root / "flight/soundlist.ini", list);
  }
  // Small installations too: with one aircraft, its save is the only one.
  const std::size_t aircraft = random() % 2 == 0 ? 1 + random() % 3 : 4 + random() % 10;
  for (std::size_t i = 0; i < aircraft; ++i) {
    const std::string name = "AC" + std::to_string(i);
    const std::filesystem::path folder = root / "Objects/Aircraft" / name;
    WriteBytes(folder / (name + ".ini"), "[AircraftData]\r\nAircraftDataFile=data.dat\r\n");
    const std::size_t kind = random() % 10;
    if (kind == 0) continue;  // no data file
    if (kind == 1) {
      WriteBytes(folder / "data.dat", "");
      continue;
    }
    if (kind == 2 && listAsDataFile) {
      // The list itself as the data file, by a name that climbs out of the aircraft folder.
      WriteBytes(folder / (name + ".ini"),
                 "[AircraftData]\r\nAircraftDataFile=..\\..\\..\\flight\\soundlist.ini\r\n");
      continue;
    }
    WriteBytes(folder / "data.dat", "[Sound]\r\nEngineSoundName=" + Pick(random, kSoundNames) +
                                        "\r\nAfterburnerSoundName=" + Pick(random, kSoundNames) +
                                        "\r\n");
  }
}

// The sound list's bytes, or a mark for a list that is not there.
std::string ListBytes(const std::filesystem::path& root) {
  const std::filesystem::path list = root / "flight/soundlist.ini";
  return std::filesystem::exists(list) ? ReadBytes(list) : "<no sound list>";
}

// Another program's change to the list: a numbered entry renamed, so that the list ends before it.
void RenameANumberedEntry(const std::filesystem::path& root, std::mt19937& random) {
  const std::filesystem::path list = root / "flight/soundlist.ini";
  if (!std::filesystem::exists(list)) return;
  std::string bytes = ReadBytes(list);
  const std::size_t at = bytes.find("SoundFile00" + std::to_string(1 + random() % 4) + "=");
  if (at == std::string::npos) return;
  bytes[at] = 'X';
  WriteBytes(list, bytes);
}

TEST(SoundListRunDifferential, LeavesWhatASaveForEveryAircraftLeaves) {
  std::size_t changedOutside = 0;  // runs in which another program changed the list
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    TempDir dir;
    // Another program's change, made while the run holds the list, counts as made before the run:
    // the run's registrations are made again on it. (An aircraft that reads the list as its data
    // file reads it as the run holds it, which the change would not be part of.)
    const bool outside = random() % 3 == 0;
    LayOut(dir / "run", random, !outside);
    std::filesystem::copy(dir / "run", dir / "each", std::filesystem::copy_options::recursive);
    const std::string runRoot = ProductPath(dir / "run") + "\\";
    const std::string eachRoot = ProductPath(dir / "each") + "\\";

    const auto draw = random();
    std::size_t changeAt = random() % 6;
    if (outside) {
      std::mt19937 same(static_cast<std::mt19937::result_type>(draw));
      RenameANumberedEntry(dir / "each", same);
    }
    if (outside) {
      // The aircraft one after the other, so that the change comes between two of them.
      CSoundSetupRun run(runRoot);
      std::size_t aircraft = 0;
      ScanAircraftFolders(runRoot, [&](const std::string& folderPath) {
        run.RegisterAircraftSounds(folderPath);
        if (aircraft++ == changeAt) {
          std::mt19937 same(static_cast<std::mt19937::result_type>(draw));
          RenameANumberedEntry(dir / "run", same);
          ++changedOutside;
          changeAt = ~std::size_t{0};
        }
      });
      if (changeAt != ~std::size_t{0}) {
        std::mt19937 same(static_cast<std::mt19937::result_type>(draw));
        RenameANumberedEntry(dir / "run", same);
      }
      EXPECT_EQ(run.Commit(), 1) << "seed " << seed;
    } else {
      CSoundSetupRun run(runRoot);
      run.RegisterEveryAircraft();
      EXPECT_EQ(run.Commit(), 1) << "seed " << seed;
    }
    SavePerAircraft(eachRoot);
    EXPECT_EQ(ListBytes(dir / "run"), ListBytes(dir / "each")) << "seed " << seed;
    EXPECT_EQ(Snapshot(dir / "run"), Snapshot(dir / "each")) << "seed " << seed;
  }
  EXPECT_GT(changedOutside, 5u);
}

}  // namespace
