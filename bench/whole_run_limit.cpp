// The job's limit as a program of its own, for the whole-run benchmark to start as it starts the
// tool, so that the two are timed alike, each with a process's start, its first touches of memory
// and its end.
//
//   whole_run_limit ROOT AIRCRAFT GROWTH
//
// reads the generated installation's sound list at ROOT and the two files of each of its AIRCRAFT
// aircraft, and saves the list grown by GROWTH bytes. Exits 0 when it did, 1 when it did not, 2 on
// wrong arguments.
#include <cstdlib>
#include <string>
#include <vector>

#include "job_limit.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const int aircraftCount = std::atoi(argv[2]);
  const long growthBytes = std::atol(argv[3]);
  if (aircraftCount < 1 || growthBytes < 0) return 2;
  // The bytes differ from the registration's; their number, which is what the save costs, does
  // not.
  const std::string growth(static_cast<std::size_t>(growthBytes), '.');
  const std::string root = argv[1];
  std::vector<job_limit::AircraftFiles> files;
  files.reserve(static_cast<std::size_t>(aircraftCount));
  for (int i = 1; i <= aircraftCount; ++i) files.push_back(job_limit::AircraftFilesOf(root, i));
  bool allRead = true;
  const bool saved = job_limit::Run(root, files, growth, [&allRead](const std::string& bytes) {
    if (bytes.empty()) allRead = false;
  });
  return saved && allRead ? 0 : 1;
}
