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
// it is kept with. While that document can be used again for the next aircraft (it keeps the bytes
// of its file), the sounds are kept too, and the next Read reads only the entries after them when
// the document has not changed since, or has changed only as Keep allows; otherwise from the start.
class ListedSounds {
 public:
  // Brings what is known of the list up to date with soundList, the same document every time. It
  // stays in use until the next Read.
  void Read(const CSettingsDocument& soundList);
  // The first index that holds nothing, as read.
  std::size_t End() const { return m_end; }
  // True when an entry before End() holds exactly sound, byte for byte.
  bool Lists(std::string_view sound) const;
  // Takes what the document holds now as what was read, without reading it again.
  // REQUIRES: since the last Read, the document has changed only in entries of End() and beyond
  // and in keys that are not numbered entries.
  void Keep();

 private:
  const CSettingsDocument* m_document = nullptr;  // as last read
  bool m_soundsKept = false;                      // m_sounds holds every sound before m_end
  std::uint64_t m_changes = 0;                    // the document's change count when read or kept
  std::size_t m_end = 1;
  std::unordered_set<std::string> m_sounds;
};
