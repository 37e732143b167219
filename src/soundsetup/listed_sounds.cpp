/*
 * Walks the numbered entries upward from m_end and files each value under its hash, so that Lists
 * need not walk the list. The table keeps only positions; ReadOn and Lists both read the text back
 * through m_entries, so another document, or a change below m_end, needs Reset first.
 */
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
  const SettingsSection* const section = soundList.FindSectionRecord(kSoundList);
  m_entries = section != nullptr ? &section->entries : nullptr;
  if (m_entries == nullptr) return;
  // The numbered entries are most of the section: room for them at once spares the table its
  // growing on a large list.
  if (m_end == 1) m_table.Reserve(m_entries->size());
  // m_end stays on the index that held nothing, so the next call tries that one again.
  for (;; ++m_end) {
    const SettingsEntry* entry = soundList.FindEntry(*section, SoundListKey(m_end));
    if (entry == nullptr) break;
    const std::string_view sound = entry->value();
    if (sound == kAbsent) break;
    // The position in the section, not the index: with 001, 003 and 002 stored in that order, 002
    // has position 2.
    const auto number = static_cast<std::uint32_t>(entry - m_entries->data());
    m_table.FindOrInsert(
        std::hash<std::string_view>()(sound),
        [this, sound](std::uint32_t n) { return (*m_entries)[n].value() == sound; },
        [number] { return number; });
  }
}

bool ListedSounds::Lists(std::string_view sound) const {
  if (m_entries == nullptr) return false;
  return m_table.Find(std::hash<std::string_view>()(sound), [this, sound](std::uint32_t n) {
    return (*m_entries)[n].value() == sound;
  }) != NameTable::kNone;
}

void ListedSounds::Reset() {
  m_end = 1;
  m_entries = nullptr;
  m_table.Clear();
}
