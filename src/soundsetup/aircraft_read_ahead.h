#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "soundsetup/aircraft_files.h"

// Reads the files of every aircraft of a run on a few threads of its own, ahead of the run, which
// takes the readings in folder order. Opening and reading two small files is most of an
// aircraft's time, and the system does it for several at once; what a reading gives is what the
// run would read itself as long as the run has changed no file since the reading began, which
// Changed tells.
//
// Where one open of a file can refuse another (CFile::OpensRefuseEachOther), the run holds the
// readers back (Hold) whenever it opens or changes files itself, so that no reader has a file
// open then; elsewhere a Hold does nothing.
class AircraftReadAhead {
 public:
  // Starts reading folders (full folder paths ending with a backslash), which must outlive it.
  // Without a second processor, or when no thread starts, nothing is read ahead.
  explicit AircraftReadAhead(const std::vector<std::string>& folders);
  ~AircraftReadAhead();
  AircraftReadAhead(const AircraftReadAhead&) = delete;
  AircraftReadAhead& operator=(const AircraftReadAhead&) = delete;

  // REQUIRES: index is the one after the last one taken (0 first); no Hold is alive. The reading
  // of folders[index], waiting for it; none when nothing is read ahead, when the reading failed
  // (the memory for it was missing), or when it began before the run last changed a file.
  std::optional<AircraftFilesRead> Take(std::size_t index);

  // The run has changed a file (deleted it, replaced the list), and the change is made: the
  // readings begun before are not taken.
  void Changed() { m_changes.fetch_add(1); }

  // True where a Hold holds the readers back.
  bool HoldsReaders() const { return m_holdsReaders; }

  // While one is alive, no reader has a file open and none begins a reading, where opens can
  // refuse each other; elsewhere it does nothing. Holds may nest.
  class Hold {
   public:
    explicit Hold(AircraftReadAhead& readAhead);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    AircraftReadAhead& m_readAhead;
  };

 private:
  struct Slot {
    std::optional<AircraftFilesRead> read;
    std::uint64_t changes = 0;  // the run's changes when the reading began
    std::atomic<bool> ready = false;
  };

  void ReadOn();
  // Waits until the reading of index may begin: false when the run is over.
  bool MayRead(std::size_t index);
  // The run's thread, or a reader, waits until ready() holds; another wakes it when what ready()
  // looks at has changed. Each side counts itself sleeping before it looks, and the other looks at
  // that count after the change: one of the two always sees the other.
  template <typename Ready>
  void Sleep(std::atomic<int>& sleeping, std::condition_variable& wake, Ready ready);
  void Wake(std::atomic<int>& sleeping, std::condition_variable& wake);
  Slot& SlotOf(std::size_t index) { return m_slots[index % m_ahead]; }

  const std::vector<std::string>& m_folders;
  // The readings the run may be behind, at most: a slot for each.
  const std::size_t m_ahead;
  std::unique_ptr<Slot[]> m_slots;
  std::atomic<std::size_t> m_next = 0;   // the next folder a reader takes
  std::atomic<std::size_t> m_taken = 0;  // the folders the run has taken
  std::atomic<int> m_reading = 0;        // readings under way
  std::atomic<int> m_holds = 0;
  std::atomic<std::uint64_t> m_changes = 0;  // the run's changes so far
  std::atomic<bool> m_stopping = false;
  const bool m_holdsReaders;  // whether a Hold holds the readers back
  std::mutex m_mutex;         // only for sleeping
  std::condition_variable m_runWake;
  std::condition_variable m_readerWake;
  std::atomic<int> m_runSleeping = 0;
  std::atomic<int> m_readersSleeping = 0;
  std::vector<std::thread> m_readers;
};
