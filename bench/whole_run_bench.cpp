// A confirmed run's second phase on a generated installation (1,000 aircraft whose sound list
// starts as a stock list of 1,500 sounds, and 4,000 with 6,000), against the job's own limit
// measured in the same run (job_limit.h): read the sound list once, read each aircraft's two
// files, then write the grown list once to a temporary file, flush it to disk, rename it over the
// list and flush the folder. The limit's list grows by exactly the bytes that the registration
// adds, so both write the same amounts.
//
// The run and its limits are timed in turns, each from the same stock list and each going first
// in its turn; the median and the range of the ratios of the iterations are printed at the end.
// The run is timed twice: in this process (the phases called directly, against the limit in this
// process; goal at most 2), and as a player waits for it, the program started as a process of its
// own from the installation's folder with the answer piped in, against the limit started the same
// way as a program of its own (whole_run_limit; goal at most 1.5) and, beside it, against the
// limit in this process. Its CPU time is printed too: the user time, and the user and system time
// together. The system's split of a process's time between the two is drawn from its clock ticks,
// which a run of a few milliseconds gets few of: the sum is exact, the split is not.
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
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "job_limit.h"
#include "settings/settings_document.h"
#include "settings/settings_writer.h"
#include "soundsetup/sound_defaults.h"
#include "soundsetup/sound_setup_run.h"

namespace {

using job_limit::Padded;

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

      const std::string name = job_limit::AircraftName(i);
      const job_limit::AircraftFiles files = job_limit::AircraftFilesOf(m_root.string(), i);
      Write(files.settings, "[AircraftData]\r\nAircraftDataFile=" + name +
                                ".dat\r\nName=Aircraft " + name + "\r\n\r\n" + Filler(4));
      Write(files.data, Filler(16) + "[Sound]\r\nEngineSoundName=" + engine +
                            "\r\nAfterburnerSoundName=" + afterburner + "\r\n");

      // What the registration adds to the list for this aircraft, in bytes.
      if (engineIsNew) m_growth += ListEntry(listEnd++, engine) + Section(engine);
      if (!afterburner.empty()) {
        m_growth += ListEntry(listEnd++, afterburner) + Section(afterburner);
      }
      m_files.push_back(files);
    }
    m_finalEntries = listEnd - 1;
    m_list = job_limit::ListOf(m_root.string());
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
  std::string ListBytes() const { return job_limit::ReadWhole(m_list); }
  const std::filesystem::path& Root() const { return m_root; }
  int FinalEntries() const { return m_finalEntries; }

  // The limit in this process: every input read once, the list written once, durably, and
  // nothing else. The registrations land in the list's numbered entries and new sections; the
  // limit appends them.
  bool RunLimit() const {
    return job_limit::Run(m_root.string(), m_files, m_growth,
                          [](const std::string& bytes) { benchmark::DoNotOptimize(bytes); });
  }
  // The limit as a process of its own, started as the program is: its arguments.
  std::vector<std::string> LimitArguments() const {
    return {m_root.string(), std::to_string(m_files.size()), std::to_string(m_growth.size())};
  }

 private:
  std::filesystem::path m_root;
  std::string m_stockList;
  std::string m_list;
  std::vector<job_limit::AircraftFiles> m_files;
  std::string m_growth;
  int m_finalEntries = 0;
};

// A limit that a run is held against: how it runs, and one turn of it (true when it ran to its
// end), with the ratios of the run to it, iteration by iteration.
struct Limit {
  const char* how;
  std::function<bool()> once;
  std::vector<double> ratios;
  double seconds = 0;
};

// A run's figures at one installation size: the first of its limits bears the goal.
struct Result {
  const char* how;
  int aircraft;
  int stockSounds;
  double goal;
  std::vector<Limit> limits;
  double runSeconds = 0;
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

// Starts program with arguments as the player starts the tool in a terminal, with Yes piped in
// and its messages dropped.
CpuTime RunProgram(const std::string& program, const std::vector<std::string>& arguments = {}) {
  int answer[2];
  if (::pipe(answer) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, answer[0], 0);
  posix_spawn_file_actions_addclose(&actions, answer[0]);
  posix_spawn_file_actions_addclose(&actions, answer[1]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  char* const envp[] = {const_cast<char*>("LANG=C"), nullptr};
  pid_t child;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp);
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

// The run (runOnce: true when it ran to its end) timed against each of result's limits, in turns,
// every turn from the stock list, the first turn of each iteration passing from one to the next;
// the result goes to those printed at the end.
template <typename RunOnce>
void AgainstFloor(benchmark::State& state, const Installation& installation, Result result,
                  RunOnce runOnce) {
  const std::size_t sides = 1 + result.limits.size();  // side 0 is the run, then the limits
  const auto turnOf = [&](std::size_t side) {
    return side == 0 ? runOnce(result) : result.limits[side - 1].once();
  };
  // One turn of each, untimed, so that none is timed with the tree's files still uncached.
  for (std::size_t side = 0; side < sides; ++side) {
    installation.ResetList();
    if (!turnOf(side)) {
      state.SkipWithError("the run or a limit did not run to its end");
      return;
    }
  }
  result.userSeconds.clear();
  result.cpuSeconds.clear();
  std::size_t first = 0;
  for (auto _ : state) {
    std::vector<double> seconds(sides);
    std::vector<std::string> lists(sides);
    for (std::size_t turn = 0; turn < sides; ++turn) {
      const std::size_t side = (first + turn) % sides;
      installation.ResetList();
      const auto start = std::chrono::steady_clock::now();
      const bool ran = turnOf(side);
      seconds[side] = Seconds(std::chrono::steady_clock::now() - start);
      if (!ran) {
        state.SkipWithError(side == 0 ? "the run did not run to its end"
                                      : "a limit could not write the sound list");
        return;
      }
      lists[side] = installation.ListBytes();
    }
    first = (first + 1) % sides;

    // Every side must have written a list of the same size, the run's holding every new sound.
    if (lists[0].find("SoundFile" + Padded(installation.FinalEntries(), 3) + "=") ==
            std::string::npos ||
        std::any_of(lists.begin(), lists.end(),
                    [&lists](const std::string& list) { return list.size() != lists[0].size(); })) {
      state.SkipWithError("the run did not write the expected sound list");
      return;
    }
    state.SetIterationTime(seconds[0]);
    result.runSeconds += seconds[0];
    for (std::size_t side = 1; side < sides; ++side) {
      Limit& limit = result.limits[side - 1];
      limit.ratios.push_back(seconds[0] / seconds[side]);
      limit.seconds += seconds[side];
    }
  }
  const Limit& bearer = result.limits.front();
  state.counters["limit_ms"] =
      benchmark::Counter(bearer.seconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = bearer.seconds > 0 ? result.runSeconds / bearer.seconds : 0;
  g_results.push_back(std::move(result));
}

// The limit in the benchmark's own process.
Limit InThisProcess(const Installation& installation) {
  return {"in this process", [&installation] { return installation.RunLimit(); }, {}, 0};
}

// The figures of a run at the benchmark's size, held against limits.
Result ResultOf(const benchmark::State& state, const char* how, double goal,
                std::vector<Limit> limits) {
  return {.how = how,
          .aircraft = static_cast<int>(state.range(0)),
          .stockSounds = static_cast<int>(state.range(1)),
          .goal = goal,
          .limits = std::move(limits),
          .runSeconds = 0,
          .userSeconds = {},
          .cpuSeconds = {}};
}

// The run in this process: the phases called directly.
void BM_WholeRunAgainstFloor(benchmark::State& state) {
  const Installation installation(static_cast<int>(state.range(0)),
                                  static_cast<int>(state.range(1)));
  std::string root = installation.Root().string() + "\\";
  for (char& c : root) {
    if (c == '/') c = '\\';
  }
  AgainstFloor(state, installation, ResultOf(state, "in process", 2, {InThisProcess(installation)}),
               [&root](Result&) {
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
  // The goal is held against the limit as a process of its own, started as the program is, so
  // that both pay alike for a process's start, its first touches of memory and where the system
  // places it; the limit in this process, which pays for none of that, is shown beside it.
  const std::string limitProgram = SOUNDSETUP_LIMIT_PROGRAM;
  const std::vector<std::string> limitArguments = installation.LimitArguments();
  Limit asAProcess{"as a process",
                   [&limitProgram, &limitArguments] {
                     return RunProgram(limitProgram, limitArguments).user >= 0;
                   },
                   {},
                   0};
  AgainstFloor(state, installation,
               ResultOf(state, "as a process", 1.5, {asAProcess, InThisProcess(installation)}),
               [&program](Result& result) {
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
  for (const Result& result : g_results) {
    const std::size_t n = result.limits.front().ratios.size();
    if (n == 0) continue;
    std::printf("\n%s, %d aircraft, stock list of %d sounds: run %.1f ms per run\n", result.how,
                result.aircraft, result.stockSounds,
                result.runSeconds * 1000 / static_cast<double>(n));
    for (const Limit& limit : result.limits) {
      std::vector<double> ratios = limit.ratios;
      std::sort(ratios.begin(), ratios.end());
      std::printf(
          "  against the one-write limit %s, %.1f ms per run: ratio median %.2f (%.2f to "
          "%.2f over %zu alternated runs",
          limit.how, limit.seconds * 1000 / static_cast<double>(n), Median(ratios), ratios.front(),
          ratios.back(), n);
      if (&limit == &result.limits.front()) {
        std::printf("; goal: at most %.1f)\n", result.goal);
      } else {
        std::printf(")\n");
      }
    }
    if (!result.userSeconds.empty()) {
      std::printf("  the program's CPU time: user median %.1f ms, user and system median %.1f ms\n",
                  Median(result.userSeconds) * 1000, Median(result.cpuSeconds) * 1000);
    }
  }
  return 0;
}
