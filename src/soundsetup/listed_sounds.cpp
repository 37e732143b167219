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

void ListedSounds::ReadOn(const CSettingsDocument& soundList) {
  // The numbered entries are most of the section: room for them at once spares the set its
  // growing on a large list.
  if (m_end == 1) {
    if (const SettingsEntryList* entries = soundList.FindSection(kSoundList)) {
      m_sounds.reserve(entries->size());
    }
  }
  for (;; ++m_end) {
    const std::string_view value = soundList.GetValue(kSoundList, SoundListKey(m_end), kAbsent);
    if (value == kAbsent) break;
    m_sounds.insert(value);
  }
}

void ListedSounds::Reset() {
  m_end = 1;
  m_sounds.clear();
}
