#pragma once

// The job's own limit, shared by the whole-run benchmark, which runs it in its own process, and
// the limit program, which runs it as a process of its own: every input read once, the grown sound
// list written once, durably, and nothing else. Only the system calls that the job cannot do
// without.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace job_limit {

// value in decimal, zero-padded to width digits.
inline std::string Padded(int value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// The files of the generated installation's aircraft number (from 1) under root.
struct AircraftFiles {
  std::string settings;
  std::string data;
};
inline std::string AircraftName(int number) { return "AC" + Padded(number, 4); }
inline AircraftFiles AircraftFilesOf(const std::string& root, int number) {
  const std::string name = AircraftName(number);
  const std::string stem = root + "/Objects/Aircraft/" + name + "/" + name;
  return {stem + ".ini", stem + ".dat"};
}
inline std::string ListFolderOf(const std::string& root) { return root + "/flight"; }
inline std::string ListOf(const std::string& root) { return root + "/flight/soundlist.ini"; }

// The bytes of the file at path, read to its end in blocks as the tool reads the sound list;
// empty when it cannot be opened.
inline std::string ReadWhole(const std::string& path) {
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

// The save of the tool's design: a temporary file beside the list, flushed, renamed over it, and
// the folder flushed.
inline bool ReplaceWithSync(const std::string& folder, const std::string& path,
                            const std::string& bytes) {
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

// The limit on the installation at root whose aircraft files are files: reads the list and every
// aircraft's two files, appends growth (what the registration adds) and saves the list. consume
// receives each aircraft file's bytes, so that the reads cannot be left out.
template <typename Consume>
bool Run(const std::string& root, const std::vector<AircraftFiles>& files,
         const std::string& growth, Consume consume) {
  std::string list = ReadWhole(ListOf(root));
  for (const AircraftFiles& aircraft : files) {
    consume(ReadWhole(aircraft.settings));
    consume(ReadWhole(aircraft.data));
  }
  list += growth;
  return ReplaceWithSync(ListFolderOf(root), ListOf(root), list);
}

}  // namespace job_limit
