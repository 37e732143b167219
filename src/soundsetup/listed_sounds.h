#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/name_table.h"
#include "settings/settings_document.h"
#include "soundsetup/game_installation.h"

// The key of a numbered entry of the sound list: "SoundFile" and the index, zero-padded to three
// digits, more digits from 1000 on.
std::string SoundListKey(std::size_t index);

// The sounds of a sound list's numbered entries, from SoundFile001 up to the first index that
// holds nothing (a missing entry or the sentinel "error"), read from one document as it grows: each
// ReadOn takes the entries from where the last one stopped, since the registration only ever adds
// entries at the list's end or past it.
class ListedSounds {
 public:
  // Reads on from End() in soundList, the same document as before and holding every sound read
  // so far at the same index. The sounds stay valid while those entries do.
  void ReadOn(const CSettingsDocument& soundList);
  // Forgets what was read: the next ReadOn starts at SoundFile001.
  void Reset();
  // The first index that holds nothing, as read.
  std::size_t End() const { return m_end; }
  // True when an entry before End() holds exactly sound, byte for byte.
  bool Lists(std::string_view sound) const;

 private:
  std::size_t m_end = 1;
  // The entries of the section that holds the sounds read (one that the document never moves),
  // and the table that finds them, by hash of the sound, by their numbers in it: a large list
  // holds hundreds of thousands of sounds.
  const SettingsEntryList* m_entries = nullptr;
  NameTable m_table;
};
