#include "soundsetup/aircraft_read_ahead.h"

#include <algorithm>
#include <utility>

#include "platform/background_thread.h"
#include "platform/file.h"

namespace {

// Four readers take most of what reading at once gains.
constexpr unsigned kReaders = 4;
// The run keeps at most this many readings ahead of it, which bounds their memory and what a
// change makes it read again itself.
constexpr std::size_t kAhead = 64;

}  // namespace

AircraftReadAhead::AircraftReadAhead(const std::vector<std::string>& folders)
    : m_folders(folders),
      m_ahead(std::clamp<std::size_t>(folders.size(), 1, kAhead)),
      m_slots(std::make_unique<Slot[]>(m_ahead)),
      m_holdsReaders(CFile::OpensRefuseEachOther()) {
  const unsigned processors = std::thread::hardware_concurrency();
  if (processors < 2) return;
  const std::size_t readers = std::min<std::size_t>({kReaders, processors, folders.size()});
  m_readers.reserve(readers);
  for (std::size_t i = 0; i < readers; ++i) {
    try {
      m_readers.push_back(platform::StartBackgroundThread([this] { ReadOn(); }));
    } catch (...) {
      break;  // no thread, or no memory for one: the readers that started read on
    }
  }
}

AircraftReadAhead::~AircraftReadAhead() {
  m_stopping = true;
  Wake(m_readersSleeping, m_readerWake);
  for (std::thread& reader : m_readers) reader.join();
}

template <typename Ready>
void AircraftReadAhead::Sleep(std::atomic<int>& sleeping, std::condition_variable& wake,
                              Ready ready) {
  if (ready()) return;
  ++sleeping;
  {
    std::unique_lock lock(m_mutex);
    wake.wait(lock, ready);
  }
  --sleeping;
}

void AircraftReadAhead::Wake(std::atomic<int>& sleeping, std::condition_variable& wake) {
  if (sleeping == 0) return;
  // A sleeper that has looked and found nothing is waiting once the lock is free.
  { const std::lock_guard lock(m_mutex); }
  wake.notify_all();
}

bool AircraftReadAhead::MayRead(std::size_t index) {
  // A reading counts as under way before the holds are looked at, and a Hold counts before the
  // readings are: one of the two always sees the other.
  for (;;) {
    Sleep(m_readersSleeping, m_readerWake,
          [&] { return m_stopping || (m_holds == 0 && index < m_taken + m_ahead); });
    if (m_stopping) return false;
    ++m_reading;
    if (m_holds == 0) return true;
    --m_reading;
    Wake(m_runSleeping, m_runWake);
  }
}

void AircraftReadAhead::ReadOn() {
  for (;;) {
    const std::size_t index = m_next++;
    if (index >= m_folders.size() || !MayRead(index)) return;
    Slot& slot = SlotOf(index);
    slot.changes = m_changes;
    // A reading that fails in any way is left to the run, which meets the failure itself.
    try {
      slot.read = ReadAircraftFiles(m_folders[index]);
    } catch (...) {
      slot.read.reset();
    }
    slot.ready = true;
    --m_reading;
    // The run waits for nothing but the reading it is to take next, or the end of every reading
    // under a hold.
    if (index == m_taken || m_holds != 0) Wake(m_runSleeping, m_runWake);
  }
}

std::optional<AircraftFilesRead> AircraftReadAhead::Take(std::size_t index) {
  if (m_readers.empty()) return std::nullopt;
  Slot& slot = SlotOf(index);
  Sleep(m_runSleeping, m_runWake, [&slot] { return slot.ready.load(); });
  std::optional<AircraftFilesRead> read;
  if (slot.changes == m_changes) read = std::move(slot.read);
  slot.read.reset();
  slot.ready = false;
  m_taken = index + 1;
  // Readers that went that far ahead wait for half the readings ahead to be taken: a reader
  // waits for at most m_ahead readings to be taken, which pass a wake of this every half.
  if (m_taken % std::max<std::size_t>(1, m_ahead / 2) == 0) Wake(m_readersSleeping, m_readerWake);
  return read;
}

AircraftReadAhead::Hold::Hold(AircraftReadAhead& readAhead) : m_readAhead(readAhead) {
  if (!m_readAhead.m_holdsReaders) return;
  ++m_readAhead.m_holds;
  m_readAhead.Sleep(m_readAhead.m_runSleeping, m_readAhead.m_runWake,
                    [this] { return m_readAhead.m_reading == 0; });
}

AircraftReadAhead::Hold::~Hold() {
  if (!m_readAhead.m_holdsReaders) return;
  --m_readAhead.m_holds;
  m_readAhead.Wake(m_readAhead.m_readersSleeping, m_readAhead.m_readerWake);
}
