#include "soundsetup/listed_sounds.h"

#include <charconv>
#include <iterator>

#include "settings/settings_document.h"

namespace {

constexpr std::string_view kAbsent = "error";
constexpr std::string_view kSoundList = "SoundList";

}  // namespace

std::string SoundListKey(std::size_t index) {
  char digits[24];
  const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), index);
  const auto count = static_cast<std::size_t>(written.ptr - digits);
  std::string key = "SoundFile";
  if (count < 3) key.append(3 - count, '0');
  key.append(digits, count);
  return key;
}

void ListedSounds::Read(const CSettingsDocument& soundList) {
  // Kept, the sounds of a list that is loaded afresh for every aircraft (one too long to keep the
  // bytes of) would be read into memory again each time for nothing.
  const bool keepSounds = soundList.KeepsFileBytes();
  if (!m_soundsKept || !keepSounds || m_changes != soundList.ChangeCount()) {
    m_end = 1;
    m_sounds.clear();
  }
  m_document = &soundList;
  m_soundsKept = keepSounds;
  for (;; ++m_end) {
    const std::string_view value = soundList.GetValue(kSoundList, SoundListKey(m_end), kAbsent);
    if (value == kAbsent) break;
    if (keepSounds) m_sounds.emplace(value);
  }
  m_changes = soundList.ChangeCount();
}

bool ListedSounds::Lists(std::string_view sound) const {
  if (m_soundsKept) return m_sounds.contains(std::string(sound));
  for (std::size_t index = 1; index < m_end; ++index) {
    if (m_document->GetValue(kSoundList, SoundListKey(index), kAbsent) == sound) return true;
  }
  return false;
}

void ListedSounds::Keep() {
  if (m_document != nullptr) m_changes = m_document->ChangeCount();
}
