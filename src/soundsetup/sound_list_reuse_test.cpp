// The sound list document that one aircraft's registration leaves is used again by the next
// while the file holds exactly its written form. These tests run the registration of seeded random
// installations twice, once keeping the document from aircraft to aircraft and once loading the
// list afresh for every aircraft, and require the same bytes after every aircraft. The lists and
// data files hold texts that do not read back as themselves once written (blanks kept before a
// NUL, a header alone, keys of blanks), so both ways of handling the kept document are taken; now
// and then another program changes both lists alike between two aircraft.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "settings/settings_document.h"
#include "settings/settings_writer.h"
#include "soundsetup/aircraft_folder_scan.h"
#include "soundsetup/aircraft_sound_registration.h"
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
// sentinel and nothing at all.
const std::string_view kSoundNames[] = {
    "stock_a.wav"sv,
    "STOCK_A.wav"sv,
    "stock_b.wav"sv,
    "new_1.wav"sv,
    "new_2.wav"sv,
    "new_3.wav"sv,
    "blank.wav \0x"sv,
    " lead.wav"sv,
    "x]y.wav"sv,
    "error"sv,
    ""sv,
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
};

template <std::size_t N>
std::string Pick(std::mt19937& random, const std::string_view (&texts)[N]) {
  return std::string(texts[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)]);
}

// A random installation under root: a stock list (or none), and aircraft whose data files name
// sounds from kSoundNames; now and then a data file that is empty or missing.
void LayOut(const std::filesystem::path& root, std::mt19937& random) {
  std::filesystem::create_directories(root / "flight");
  if (random() % 8 != 0) {
    std::string list = "[SoundList]\r\n";
    const std::size_t lines = 2 + random() % 12;
    for (std::size_t i = 0; i < lines; ++i) list += Pick(random, kListLines) + "\r\n";
    WriteBytes(root / "flight/soundlist.ini", list);
  }
  const std::size_t aircraft = 4 + random() % 10;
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

// Another program's change to the list between two aircraft: a numbered entry renamed, so that
// the list ends before it.
void RenameANumberedEntry(const std::filesystem::path& root, std::mt19937& random) {
  const std::filesystem::path list = root / "flight/soundlist.ini";
  if (!std::filesystem::exists(list)) return;
  std::string bytes = ReadBytes(list);
  const std::size_t at = bytes.find("SoundFile00" + std::to_string(1 + random() % 4) + "=");
  if (at == std::string::npos) return;
  bytes[at] = 'X';
  WriteBytes(list, bytes);
}

TEST(SoundListReuse, GivesTheBytesOfAFreshLoadForEveryAircraft) {
  std::size_t reusable = 0;     // aircraft for which the kept document could be used again
  std::size_t notReusable = 0;  // aircraft for which a kept document does not read back
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    TempDir dir;
    LayOut(dir / "kept", random);
    std::filesystem::copy(dir / "kept", dir / "fresh", std::filesystem::copy_options::recursive);
    const std::string keptRoot = ProductPath(dir / "kept") + "\\";
    const std::string freshRoot = ProductPath(dir / "fresh") + "\\";

    KeptSoundList kept;
    std::mt19937 outside(seed);  // when another program changes both lists alike
    std::size_t aircraft = 0;
    ScanAircraftFolders(keptRoot, [&](const std::string& folderPath) {
      const std::string list = ListBytes(dir / "kept");
      if (!kept.document.GetPath().empty()) {
        if (kept.document.MayNotReadBack()) {
          ++notReusable;
        } else if (WriteSettings(kept.document) == list) {
          ++reusable;
        }
      }
      if (outside() % 4 == 0) {
        const auto draw = outside();
        std::mt19937 same(static_cast<std::mt19937::result_type>(draw));
        RenameANumberedEntry(dir / "kept", same);
        same.seed(static_cast<std::mt19937::result_type>(draw));
        RenameANumberedEntry(dir / "fresh", same);
      }
      RegisterAircraftSounds(keptRoot, folderPath, kept);
      RegisterAircraftSounds(freshRoot, freshRoot + folderPath.substr(keptRoot.size()));
      ++aircraft;
      EXPECT_EQ(ListBytes(dir / "kept"), ListBytes(dir / "fresh"))
          << "seed " << seed << ", after aircraft " << aircraft << " (" << folderPath << ")";
    });
    EXPECT_EQ(Snapshot(dir / "kept"), Snapshot(dir / "fresh")) << "seed " << seed;
  }
  // Both ways were taken, many times each.
  EXPECT_GT(reusable, 30u);
  EXPECT_GT(notReusable, 30u);
}

}  // namespace
