#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

class CSettingsDocument;

// The key of a numbered entry of the sound list: "SoundFile" and the index, zero-padded to three
// digits, more digits from 1000 on.
std::string SoundListKey(std::size_t index);

// The sounds of a sound list's numbered entries, from SoundFile001 up to the first index that
// holds nothing (a missing entry or the sentinel "error"), as last read from the one document that
// it is kept with. Kept from one aircraft to the next, it reads only the entries that it has not
// read before while that document has not changed since, or has changed only as Keep allows;
// otherwise from the start.
class ListedSounds {
 public:
  // Brings the sounds up to date with soundList, which is the same document every time.
  void Read(const CSettingsDocument& soundList);
  // The first index that holds nothing, as read.
  std::size_t End() const { return m_end; }
  // True when an entry before End() holds exactly sound, byte for byte.
  bool Lists(std::string_view sound) const { return m_sounds.contains(std::string(sound)); }
  // Takes what soundList holds now as what was read, without reading it again.
  // REQUIRES: since the last Read, soundList has changed only in entries of End() and beyond and
  // in keys that are not numbered entries.
  void Keep(const CSettingsDocument& soundList);

 private:
  bool m_read = false;
  std::uint64_t m_changes = 0;  // the document's change count when read or kept
  std::size_t m_end = 1;
  std::unordered_set<std::string> m_sounds;
};
