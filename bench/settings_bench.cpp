// Loading and saving the game's 3D sound list, against a plain read and write of the same bytes
// in the same run. The list holds a SoundList section with SoundFile001..N and one section of the
// ten playback parameters per sound, as the registration leaves it.
//
// After the runs, the ratios that matter are printed: the 4,000-sound list against the 1,000-sound
// one (loading should stay linear, at most about 4.5 times), and load and save against the plain
// read and write. The load and the parse of a list of 200,000 sounds (48 MB, far beyond the
// game's own) show what the largest lists cost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/file_ops.h"
#include "settings/settings_document.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "soundsetup/sound_defaults.h"

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

std::string ListKey(int index) {
  char key[32];
  std::snprintf(key, sizeof key, "SoundFile%03d", index);
  return key;
}

// The sound list of count sounds, in the writer's form.
std::string SoundListBytes(int count) {
  CSettingsDocument document;
  for (int i = 1; i <= count; ++i) {
    document.SetValue(
        "SoundList", ListKey(i),
        "aircraft" + std::to_string((i + 1) / 2) + (i % 2 ? "_engine.wav" : "_ab.wav"));
  }
  for (int i = 1; i <= count; ++i) {
    const std::string name(document.GetValue("SoundList", ListKey(i), "error"));
    WriteSoundDefaults(document, name);
  }
  return WriteSettings(document);
}

class Fixture {
 public:
  Fixture() {
    m_folder = std::filesystem::temp_directory_path() /
               ("soundsetup-settings-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
  }
  ~Fixture() {
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
  }
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  // The path, in the product's form, of a file holding the sound list of count sounds.
  const std::string& SoundList(int count) {
    auto found = m_lists.find(count);
    if (found == m_lists.end()) {
      const std::string bytes = SoundListBytes(count);
      std::string path = (m_folder / ("soundlist" + std::to_string(count) + ".ini")).string();
      for (char& c : path) {
        if (c == '/') c = '\\';
      }
      platform::ReplaceFileContents(path, bytes);
      found = m_lists.emplace(count, List{path, bytes}).first;
    }
    return found->second.path;
  }
  const std::string& Bytes(int count) {
    SoundList(count);
    return m_lists.at(count).bytes;
  }
  std::string Scratch(int count) const {
    std::string path = (m_folder / ("scratch" + std::to_string(count) + ".ini")).string();
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }

 private:
  struct List {
    std::string path;
    std::string bytes;
  };
  std::filesystem::path m_folder;
  std::map<int, List> m_lists;
};

Fixture& Files() {
  static Fixture fixture;
  return fixture;
}

void BM_Load(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string& path = Files().SoundList(count);
  for (auto _ : state) {
    CSettingsDocument document;
    if (document.Load(path) != 1) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(document.GetSections().size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Files().Bytes(count).size()));
}

// The baseline of a load: open the file and read all of it, as Load does before it parses.
void BM_PlainRead(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string& path = Files().SoundList(count);
  for (auto _ : state) {
    CFile file;
    file.Open(path, CFile::modeRead | CFile::shareDenyNone);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(file.GetLength()) + kReadChunk);
    for (;;) {
      const std::size_t used = bytes.size();
      bytes.resize(used + kReadChunk);
      const std::int64_t got = file.Read(bytes.data() + used, kReadChunk);
      bytes.resize(used + static_cast<std::size_t>(got > 0 ? got : 0));
      if (got <= 0) break;
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Files().Bytes(count).size()));
}

void BM_Parse(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string& bytes = Files().Bytes(count);
  for (auto _ : state) {
    CSettingsDocument document;
    benchmark::DoNotOptimize(ReadSettings(bytes, document));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

// A save that replaces the file: one value, the first sound's, differs from the file's each time.
void BM_Save(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CSettingsDocument document;
  document.Load(Files().SoundList(count));
  const std::string path = Files().Scratch(count);
  bool upper = false;
  for (auto _ : state) {
    upper = !upper;
    document.SetValue("SoundList", ListKey(1),
                      upper ? "aircraft1_engine.WAV" : "aircraft1_engine.wav");
    if (document.SaveAs(path) != 1) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Files().Bytes(count).size()));
}

// A save onto a file that holds the written form already, which it leaves untouched after
// comparing: what a run that changes nothing costs.
void BM_SaveUnchanged(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CSettingsDocument document;
  document.Load(Files().SoundList(count));
  const std::string path = Files().Scratch(count);
  if (document.SaveAs(path) != 1) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (document.Save() != 1) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Files().Bytes(count).size()));
}

// The same bytes replaced as a save replaces them (temporary file, flush, rename): the cost of
// the document itself is what a save takes beyond this.
void BM_AtomicWrite(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string& bytes = Files().Bytes(count);
  const std::string path = Files().Scratch(count);
  for (auto _ : state) {
    if (!platform::ReplaceFileContents(path, bytes)) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

// The same bytes written in place, with no flush to the disk.
void BM_PlainWrite(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string& bytes = Files().Bytes(count);
  const std::string path = Files().Scratch(count);
  for (auto _ : state) {
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone) ||
        !file.Write(bytes.data(), bytes.size())) {
      state.SkipWithError("write failed");
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

void BM_Write(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CSettingsDocument document;
  ReadSettings(Files().Bytes(count), document);
  for (auto _ : state) benchmark::DoNotOptimize(WriteSettings(document));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Files().Bytes(count).size()));
}

BENCHMARK(BM_PlainRead)->Arg(1000)->Arg(4000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Arg(1000)->Arg(4000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Parse)->Arg(1000)->Arg(4000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWrite)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicWrite)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveUnchanged)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Keeps the mean time per iteration of every run, by its name, besides the usual console table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        Sample& sample = m_samples[run.benchmark_name()];
        sample.total += run.GetAdjustedRealTime();
        ++sample.count;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Mean microseconds per iteration, or a negative number when the run is missing.
  double Time(const std::string& name) const {
    const auto found = m_samples.find(name);
    return found == m_samples.end() ? -1.0 : found->second.total / found->second.count;
  }

 private:
  struct Sample {
    double total = 0;
    int count = 0;
  };
  std::map<std::string, Sample> m_samples;
};

void PrintRatio(const RatioReporter& reporter, const char* what, const std::string& a,
                const std::string& b) {
  const double numerator = reporter.Time(a);
  const double denominator = reporter.Time(b);
  if (numerator < 0 || denominator <= 0) return;
  std::printf("  %-44s %8.2f   (%s / %s)\n", what, numerator / denominator, a.c_str(), b.c_str());
}

void PrintPairRatio(const RatioReporter& reporter, const char* what, const std::string& a1,
                    const std::string& a2, const std::string& b1, const std::string& b2) {
  const double times[] = {reporter.Time(a1), reporter.Time(a2), reporter.Time(b1),
                          reporter.Time(b2)};
  for (const double time : times) {
    if (time <= 0) return;
  }
  std::printf("  %-44s %8.2f   (%s + %s) / (%s + %s)\n", what,
              (times[0] + times[1]) / (times[2] + times[3]), a1.c_str(), a2.c_str(), b1.c_str(),
              b2.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios of time per run, measured in this run:\n");
  PrintRatio(reporter, "load, 4,000 sounds against 1,000", "BM_Load/4000", "BM_Load/1000");
  PrintRatio(reporter, "plain read, 4,000 sounds against 1,000", "BM_PlainRead/4000",
             "BM_PlainRead/1000");
  PrintRatio(reporter, "save, 4,000 sounds against 1,000", "BM_Save/4000", "BM_Save/1000");
  PrintRatio(reporter, "load of 200,000 sounds against a plain read", "BM_Load/200000",
             "BM_PlainRead/200000");
  for (const char* count : {"1000", "4000"}) {
    const std::string n = count;
    std::printf("  %s sounds:\n", count);
    PrintRatio(reporter, "load against plain read", "BM_Load/" + n, "BM_PlainRead/" + n);
    PrintRatio(reporter, "save against plain write", "BM_Save/" + n, "BM_PlainWrite/" + n);
    PrintRatio(reporter, "save against the same atomic write", "BM_Save/" + n,
               "BM_AtomicWrite/" + n);
    PrintRatio(reporter, "unchanged save against plain read", "BM_SaveUnchanged/" + n,
               "BM_PlainRead/" + n);
    PrintPairRatio(reporter, "load and save against plain read and write", "BM_Load/" + n,
                   "BM_Save/" + n, "BM_PlainRead/" + n, "BM_PlainWrite/" + n);
  }
  benchmark::Shutdown();
  return 0;
}
