#include "soundsetup/listed_sounds.h"

#include <charconv>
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
      while ((m_count + entries->size()) * 8 > m_slots.size() * 7) Grow();
    }
  }
  for (;; ++m_end) {
    const std::string_view value = soundList.GetValue(kSoundList, SoundListKey(m_end), kAbsent);
    if (value == kAbsent) break;
    // A stored text: NUL-terminated, so its start alone names it.
    if (!Lists(value)) Insert(value.data(), std::hash<std::string_view>()(value));
  }
}

bool ListedSounds::Lists(std::string_view sound) const {
  if (m_slots.empty()) return false;
  const std::size_t hash = std::hash<std::string_view>()(sound);
  const auto tag = static_cast<std::uint32_t>(hash);
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = hash & mask; m_slots[i] != nullptr; i = (i + 1) & mask) {
    if (m_hashes[i] == tag && std::string_view(m_slots[i]) == sound) return true;
  }
  return false;
}

void ListedSounds::Insert(const char* sound, std::size_t hash) {
  if ((m_count + 1) * 8 > m_slots.size() * 7) Grow();
  const std::size_t mask = m_slots.size() - 1;
  std::size_t i = hash & mask;
  while (m_slots[i] != nullptr) i = (i + 1) & mask;
  m_slots[i] = sound;
  m_hashes[i] = static_cast<std::uint32_t>(hash);
  ++m_count;
}

void ListedSounds::Grow() {
  const std::size_t size = m_slots.empty() ? 64 : m_slots.size() * 2;
  std::vector<const char*> slots(size, nullptr);
  std::vector<std::uint32_t> hashes(size, 0);
  slots.swap(m_slots);
  hashes.swap(m_hashes);
  m_count = 0;
  for (const char* sound : slots) {
    if (sound != nullptr) Insert(sound, std::hash<std::string_view>()(sound));
  }
}

void ListedSounds::Reset() {
  m_end = 1;
  std::vector<const char*>().swap(m_slots);
  std::vector<std::uint32_t>().swap(m_hashes);
  m_count = 0;
}
