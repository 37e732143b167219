// Lays out a small installation from the fuzzer's bytes (a sound list or none, one to six aircraft
// with settings files and data files, some of them the list by another path) and runs it twice:
// once as the run does it, the list loaded once and saved once, and once as the reference does
// it, the list loaded, changed and saved for every aircraft (save_per_aircraft.h). Every file
// must end the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_work_folder.h"
#include "save_per_aircraft.h"
#include "soundsetup/sound_setup_run.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Texts that the rules of the list treat apart: blanks and a tab kept before a NUL, a header
// alone, a header open to the end, keys of blanks, a lone CR, letter case, a ']', the sentinel.
const std::string_view kTexts[] = {
    "stock.wav"sv, "STOCK.wav"sv, "new.wav"sv, "A \0junk"sv, "tab\t\0"sv, " lead"sv,
    "x]y"sv,       "error"sv,     ""sv,        "a=b"sv,      "[A ]"sv,    "[Alone]"sv,
    "  =k"sv,      "\r"sv,        "[Open"sv,   "\x1a"sv,
};

const std::string_view kListLines[] = {
    "[SoundList]"sv,
    "SoundFile001=stock.wav"sv,
    "SoundFile002=A \0junk"sv,
    "soundfile002=other.wav"sv,
    "SoundFile004=past_a_gap.wav"sv,
    "[stock.wav]"sv,
    "Priority=HIGH"sv,
    "[A ]"sv,
    "[Alone]"sv,
    "  =blank key"sv,
    "; comment"sv,
};

template <std::size_t N>
std::string Pick(FuzzedDataProvider& data, const std::string_view (&texts)[N]) {
  return std::string(texts[data.ConsumeIntegralInRange<std::size_t>(0, N - 1)]);
}

// A text from the table, or the fuzzer's own bytes.
std::string Text(FuzzedDataProvider& data) {
  if (data.ConsumeBool()) return Pick(data, kTexts);
  return data.ConsumeRandomLengthString(24);
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void LayOut(const fs::path& root, FuzzedDataProvider& data) {
  fs::create_directories(root / "flight");
  if (data.ConsumeBool()) {
    std::string list;
    const std::size_t lines = data.ConsumeIntegralInRange<std::size_t>(0, 10);
    for (std::size_t i = 0; i < lines; ++i) {
      list += (data.ConsumeBool() ? Pick(data, kListLines) : Text(data)) + "\r\n";
    }
    Write(root / "flight/soundlist.ini", list);
  }
  const std::size_t aircraft = data.ConsumeIntegralInRange<std::size_t>(1, 6);
  for (std::size_t i = 0; i < aircraft; ++i) {
    const std::string name = "AC" + std::to_string(i);
    const fs::path folder = root / "Objects/Aircraft" / name;
    fs::create_directories(folder);
    const unsigned kind = data.ConsumeIntegralInRange<unsigned>(0, 7);
    if (kind == 0) continue;  // no settings file: created empty
    if (kind == 1) {
      // The list itself as the data file, by a name that climbs out of the aircraft folder.
      Write(folder / (name + ".ini"),
            "[AircraftData]\r\nAircraftDataFile=..\\..\\..\\flight\\soundlist.ini\r\n");
      continue;
    }
    Write(folder / (name + ".ini"), "[AircraftData]\r\nAircraftDataFile=data.dat\r\n");
    if (kind == 2) continue;  // no data file
    if (kind == 3) {
      Write(folder / "data.dat", "");
      continue;
    }
    Write(folder / "data.dat", "[Sound]\r\nEngineSoundName=" + Text(data) +
                                   "\r\nAfterburnerSoundName=" + Text(data) + "\r\n");
  }
}

// Every file below root by relative path, with its bytes; a folder as "<folder>".
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = fs::relative(entry.path(), root).generic_string();
    if (entry.is_directory()) {
      tree[relative] = "<folder>";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    tree[relative] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return tree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // The installation is laid out anew for each input, in the process's own folder.
  const fs::path& scratch = FuzzWorkFolder("sound-list-run-fuzz");
  fs::remove_all(scratch / "run");
  fs::remove_all(scratch / "each");
  FuzzedDataProvider data(bytes, size);
  LayOut(scratch / "run", data);
  fs::copy(scratch / "run", scratch / "each", fs::copy_options::recursive);

  const std::string runRoot = ProductPath(scratch / "run") + "\\";
  CSoundSetupRun run(runRoot);
  run.RegisterEveryAircraft();
  run.Commit();
  SavePerAircraft(ProductPath(scratch / "each") + "\\");

  if (Snapshot(scratch / "run") != Snapshot(scratch / "each")) {
    std::fprintf(stderr, "the run left other files than a save for every aircraft (in %s)\n",
                 scratch.c_str());
    std::abort();
  }
  return 0;
}
