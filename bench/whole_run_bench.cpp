// A confirmed run's second phase on a generated installation (1,000 aircraft whose sound list
// starts as a stock list of 1,500 sounds, and 4,000 with 6,000), against the job's own limit
// measured in the same run: read the sound list once, read each aircraft's two files, then write
// the grown list once to a temporary file, flush it to disk, rename it over the list and flush the
// folder. The limit's list grows by exactly the bytes that the registration adds, so both write the
// same amounts.
//
// The two are timed alternately, each from the same stock list and taking turns at going first;
// the median and the range of the ratios of the iterations are printed at the end. The run is
// timed twice: in this process (the phases called directly; goal at most 2), and as a player
// waits for it, the program started as a process of its own from the installation's folder with
// the answer piped in (goal at most 1.5), whose CPU time is printed too: the user time, and the
// user and system time together. The system's split of a thread's time between the two is drawn
// from its clock ticks, which a reader thread of a few milliseconds gets few of: the sum is exact,
// the split is not.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings/settings_document.h"
#include "settings/settings_writer.h"
#include "soundsetup/sound_defaults.h"
#include "soundsetup/sound_setup_run.h"

namespace {

// value in decimal, zero-padded to width digits.
std::string Padded(int value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

std::string ListEntry(int index, const std::string& sound) {
  return "SoundFile" + Padded(index, 3) + "=" + sound + "\r\n";
}

// What an aircraft's files hold beside the values the run reads, as the game's own do: sections
// of flight model, weapons and cockpit values, about 340 bytes each (a data file of sixteen is
// about 5.5 KB).
std::string Filler(int sections) {
  std::string text;
  for (int s = 0; s < sections; ++s) {
    text += "[Section" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < 12; ++k) {
      text += "Key" + std::to_string(k) + "=Value " + std::to_string(s) + " " + std::to_string(k) +
              " 1234.5678\r\n";
    }
    text += "\r\n";
  }
  return text;
}

// A sound's section as the registration writes it: its ten default parameters.
std::string Section(const std::string& sound) {
  CSettingsDocument document;
  WriteSoundDefaults(document, sound);
  return WriteSettings(document);
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes;
  alignas(64) char buffer[64 * 1024];  // on a cache line, as the tool reads the sound list
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

// The save of the same design, with nothing but the system calls it needs.
bool ReplaceWithSync(const std::string& folder, const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".limit-XXXXXX.tmp";
  const int fd = ::mkostemps(temporary.data(), 4, O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return ok;
}

// The generated installation: every fourth aircraft uses a stock engine sound, every fifth of the
// rest shares the engine of the aircraft before it, and every third has no afterburner. Each
// aircraft's files are of the size of the game's: a settings file of about 1.5 KB, a data file of
// about 5.5 KB with its [Sound] section last.
class Installation {
 public:
  Installation(int aircraftCount, int stockSounds) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "soundsetup-run-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    m_root = folder;

    std::string list = "[SoundList]\r\n";
    std::string sections;
    for (int i = 1; i <= stockSounds; ++i) {
      const std::string sound = "Stock_" + Padded(i, 4) + ".wav";
      list += ListEntry(i, sound);
      sections += Section(sound);
    }
    m_stockList = list + "\r\n" + sections;

    int listEnd = stockSounds + 1;
    std::string previousEngine;
    for (int i = 1; i <= aircraftCount; ++i) {
      std::string engine;
      bool engineIsNew = false;
      if (i % 4 == 0) {
        engine = "Stock_" + Padded(i, 4) + ".wav";
      } else if (i % 5 == 0 && !previousEngine.empty()) {
        engine = previousEngine;
      } else {
        engine = "Engine_" + Padded(i, 4) + ".wav";
        engineIsNew = true;
      }
      const std::string afterburner = i % 3 == 0 ? "" : "Afterburner_" + Padded(i, 4) + ".wav";
      previousEngine = engine;

      const std::string name = "AC" + Padded(i, 4);
      const std::filesystem::path aircraft = m_root / "Objects" / "Aircraft" / name;
      Write(aircraft / (name + ".ini"), "[AircraftData]\r\nAircraftDataFile=" + name +
                                            ".dat\r\nName=Aircraft " + name + "\r\n\r\n" +
                                            Filler(4));
      Write(aircraft / (name + ".dat"), Filler(16) + "[Sound]\r\nEngineSoundName=" + engine +
                                            "\r\nAfterburnerSoundName=" + afterburner + "\r\n");

      // What the registration adds to the list for this aircraft, in bytes.
      if (engineIsNew) m_growth += ListEntry(listEnd++, engine) + Section(engine);
      if (!afterburner.empty()) {
        m_growth += ListEntry(listEnd++, afterburner) + Section(afterburner);
      }
      m_files.push_back(
          {(aircraft / (name + ".ini")).string(), (aircraft / (name + ".dat")).string()});
    }
    m_finalEntries = listEnd - 1;
    m_listFolder = (m_root / "flight").string();
    m_list = (m_root / "flight" / "soundlist.ini").string();
    // The tree's files are on the disk before either is timed: otherwise the first flush of the
    // list, the run's or the limit's, would write thousands of new files with it.
    ::sync();
  }
  ~Installation() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }

  void ResetList() const { Write(m_list, m_stockList); }

  // The program in the installation's folder, which it takes for the installation's root.
  std::string InstallProgram() const {
    const std::filesystem::path program = m_root / "soundsetup";
    std::filesystem::copy_file(SOUNDSETUP_PROGRAM, program,
                               std::filesystem::copy_options::overwrite_existing);
    return program.string();
  }
  std::string ListBytes() const { return Read(m_list); }
  const std::filesystem::path& Root() const { return m_root; }
  int FinalEntries() const { return m_finalEntries; }

  // The limit: every input read once, the list written once, durably, and nothing else. The
  // registrations land in the list's numbered entries and new sections; the limit appends them.
  bool RunLimit() const {
    std::string list = Read(m_list);
    for (const AircraftFiles& files : m_files) {
      benchmark::DoNotOptimize(Read(files.settings));
      benchmark::DoNotOptimize(Read(files.data));
    }
    list += m_growth;
    return ReplaceWithSync(m_listFolder, m_list, list);
  }

 private:
  struct AircraftFiles {
    std::string settings;
    std::string data;
  };
  std::filesystem::path m_root;
  std::string m_stockList;
  std::string m_listFolder;
  std::string m_list;
  std::vector<AircraftFiles> m_files;
  std::string m_growth;
  int m_finalEntries = 0;
};

// The ratio of run to limit of every iteration, by installation size.
struct Result {
  int aircraft;
  int stockSounds;
  std::vector<double> ratios;
  double runSeconds = 0;
  double limitSeconds = 0;
  double goal = 2;
  std::vector<double> userSeconds;  // of the program's process, when it ran as one
  std::vector<double> cpuSeconds;   // user and system
};
std::vector<Result> g_results;

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The CPU time of a program's run, in seconds; a negative user time when it did not end well.
struct CpuTime {
  double user = -1;
  double total = -1;
};

// Starts program as the player does in a terminal, with Yes piped in and its messages dropped.
CpuTime RunProgram(const std::string& program) {
  int answer[2];
  if (::pipe(answer) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, answer[0], 0);
  posix_spawn_file_actions_addclose(&actions, answer[0]);
  posix_spawn_file_actions_addclose(&actions, answer[1]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
  char* const envp[] = {const_cast<char*>("LANG=C"), nullptr};
  pid_t child;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  ::close(answer[0]);
  const bool written = spawned == 0 && ::write(answer[1], "y\n", 2) == 2;
  ::close(answer[1]);
  if (spawned != 0) return {};
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return {};
  if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return {Seconds(usage.ru_utime), Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
}

// The run (runOnce: true when it ran to its end) timed against the limit, alternately, every
// iteration from the stock list; the ratios go to the results printed at the end, with goal.
template <typename RunOnce>
void AgainstFloor(benchmark::State& state, const Installation& installation, double goal,
                  RunOnce runOnce) {
  Result result{
      static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), {}, 0, 0, goal, {}, {}};
  bool runFirst = false;  // the two take turns at going first
  // One turn of each, untimed, so that neither is timed with the tree's files still uncached.
  installation.ResetList();
  if (!runOnce(result) || !installation.RunLimit()) {
    state.SkipWithError("the run or the limit did not run to its end");
    return;
  }
  result.userSeconds.clear();
  result.cpuSeconds.clear();
  for (auto _ : state) {
    double limit = 0;
    double run = 0;
    std::string limitList;
    std::string runList;
    for (int turn = 0; turn < 2; ++turn) {
      installation.ResetList();
      const auto start = std::chrono::steady_clock::now();
      if ((turn == 0) == runFirst) {
        const bool ran = runOnce(result);
        run = Seconds(std::chrono::steady_clock::now() - start);
        if (!ran) {
          state.SkipWithError("the run did not run to its end");
          return;
        }
        runList = installation.ListBytes();
      } else {
        if (!installation.RunLimit()) {
          state.SkipWithError("the limit could not write the sound list");
          return;
        }
        limit = Seconds(std::chrono::steady_clock::now() - start);
        limitList = installation.ListBytes();
      }
    }
    runFirst = !runFirst;

    // Both must have written lists of the same size, the run's holding every new sound.
    if (runList.size() != limitList.size() ||
        runList.find("SoundFile" + Padded(installation.FinalEntries(), 3) + "=") ==
            std::string::npos) {
      state.SkipWithError("the run did not write the expected sound list");
      return;
    }
    state.SetIterationTime(run);
    result.ratios.push_back(run / limit);
    result.runSeconds += run;
    result.limitSeconds += limit;
  }
  state.counters["limit_ms"] =
      benchmark::Counter(result.limitSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = result.limitSeconds > 0 ? result.runSeconds / result.limitSeconds : 0;
  g_results.push_back(std::move(result));
}

// The run in this process: the phases called directly.
void BM_WholeRunAgainstFloor(benchmark::State& state) {
  const Installation installation(static_cast<int>(state.range(0)),
                                  static_cast<int>(state.range(1)));
  std::string root = installation.Root().string() + "\\";
  for (char& c : root) {
    if (c == '/') c = '\\';
  }
  AgainstFloor(state, installation, 2, [&root](Result&) {
    CSoundSetupRun run(root);
    run.RegisterEveryAircraft();
    return run.Commit() == 1;
  });
}
BENCHMARK(BM_WholeRunAgainstFloor)
    ->Args({1000, 1500})
    ->Iterations(31)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRunAgainstFloor)
    ->Args({4000, 6000})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The run as the player waits for it: the program started as a process of its own.
void BM_ProcessAgainstFloor(benchmark::State& state) {
  const Installation installation(static_cast<int>(state.range(0)),
                                  static_cast<int>(state.range(1)));
  const std::string program = installation.InstallProgram();
  AgainstFloor(state, installation, 1.5, [&program](Result& result) {
    const CpuTime cpu = RunProgram(program);
    if (cpu.user < 0) return false;
    result.userSeconds.push_back(cpu.user);
    result.cpuSeconds.push_back(cpu.total);
    return true;
  });
}
BENCHMARK(BM_ProcessAgainstFloor)
    ->Args({1000, 1500})
    ->Iterations(31)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessAgainstFloor)
    ->Args({4000, 6000})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (Result& result : g_results) {
    if (result.ratios.empty()) continue;
    std::sort(result.ratios.begin(), result.ratios.end());
    const std::size_t n = result.ratios.size();
    std::printf(
        "\n%s, %d aircraft, stock list of %d sounds: run %.1f ms, one-write limit %.1f ms per run; "
        "ratio median %.2f (%.2f to %.2f over %zu alternated runs; goal: at most %.1f)\n",
        result.userSeconds.empty() ? "in process" : "as a process", result.aircraft,
        result.stockSounds, result.runSeconds * 1000 / static_cast<double>(n),
        result.limitSeconds * 1000 / static_cast<double>(n), Median(result.ratios),
        result.ratios.front(), result.ratios.back(), n, result.goal);
    if (!result.userSeconds.empty()) {
      std::printf("  the program's CPU time: user median %.1f ms, user and system median %.1f ms\n",
                  Median(result.userSeconds) * 1000, Median(result.cpuSeconds) * 1000);
    }
  }
  return 0;
}
