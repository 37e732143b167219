#include "soundsetup/listed_sounds.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <iterator>

#include "settings/settings_document.h"

std::string SoundListKey(std::size_t index) {
  char digits[24];
  const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), index);
  const auto count = static_cast<std::size_t>(written.ptr - digits);
  std::string key = "SoundFile";
  if (count < 3) key.append(3 - count, '0');
  key.append(digits, count);
  return key;
}

void ListedSounds::ReadOn(const CSettingsDocument& soundList) {
  // The numbered entries are most of the section: room for them at once spares the table its
  // growing on a large list.
  if (m_end == 1) {
    if (const SettingsEntryList* entries = soundList.FindSection(kSoundList)) {
      m_table.Reserve(entries->size());
    }
  }
  for (;; ++m_end) {
    const std::string_view value = soundList.GetValue(kSoundList, SoundListKey(m_end), kAbsent);
    if (value == kAbsent) break;
    // A stored text: NUL-terminated, so its start alone names it.
    m_table.FindOrInsert(
        std::hash<std::string_view>()(value),
        [this, value](std::uint32_t n) { return m_sounds[n] == value; },
        [this, value] {
          m_sounds.push_back(value.data());
          return static_cast<std::uint32_t>(m_sounds.size() - 1);
        });
  }
}

bool ListedSounds::Lists(std::string_view sound) const {
  return m_table.Find(std::hash<std::string_view>()(sound), [this, sound](std::uint32_t n) {
    return m_sounds[n] == sound;
  }) != NameTable::kNone;
}

void ListedSounds::Reset() {
  m_end = 1;
  std::vector<const char*>().swap(m_sounds);
  m_table.Clear();
}
