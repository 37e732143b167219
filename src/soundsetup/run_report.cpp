#include "soundsetup/run_report.h"

#include <algorithm>
#include <span>
#include <utility>

#include "platform/disk_path.h"
#include "settings/settings_document.h"
#include "soundsetup/listed_sounds.h"
#include "soundsetup/sound_defaults.h"

namespace {

// Counted, with the word for one or for many.
std::string Count(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::string CChangeReport::Relative(const std::string& path) const {
  std::string shown = platform::PathOnDisk(path);
  const std::string root = platform::PathOnDisk(m_root);
  if (!root.empty() && shown.starts_with(root)) shown.erase(0, root.size());
  while (!shown.empty() && (shown.front() == '/' || shown.front() == '\\')) shown.erase(0, 1);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

void CChangeReport::ListRestored(const std::string& path, const std::string& catalogPath) {
  m_restored.push_back("restored " + Relative(path) + " from " + Relative(catalogPath));
}

void CChangeReport::FileCreated(const std::string& path) {
  m_created.push_back("created " + Relative(path));
}

void CChangeReport::FileDeleted(const std::string& path) {
  m_deleted.push_back("deleted " + Relative(path));
}

void CChangeReport::Failed(const std::string& path, std::string_view what, std::string_view why) {
  m_failures.push_back(std::string(what) + " " + Relative(path) + ": " + std::string(why));
}

void CChangeReport::NoteListEntry(const CSettingsDocument& list, std::string_view key) {
  const SettingsEntry* entry = list.FindEntry(kSoundList, key);
  // A key that is not there yet is stored as the run writes it.
  std::string stored(entry != nullptr ? entry->key() : key);
  if (m_listNotes.contains(stored)) return;
  std::optional<std::string> value;
  if (entry != nullptr) value.emplace(entry->value());
  m_listNotes.emplace(std::move(stored), std::move(value));
}

void CChangeReport::NoteSoundSection(const CSettingsDocument& list, std::string_view sound) {
  // Sections are found without regard to case: one note for each section, by its stored name.
  const SettingsSection* section = list.FindSectionRecord(sound);
  std::string name(section != nullptr ? section->name : sound);
  if (!m_notedSections.insert(name).second) return;
  SectionNote note{std::move(name), {}};
  for (const SoundDefault& parameter : SoundDefaults()) {
    const SettingsEntry* entry =
        section != nullptr ? list.FindEntry(note.name, parameter.key) : nullptr;
    note.values.push_back(entry != nullptr ? std::optional<std::string>(entry->value())
                                           : std::nullopt);
  }
  m_sectionNotes.push_back(std::move(note));
}

void CChangeReport::ForgetNotes() {
  m_listNotes.clear();
  m_sectionNotes.clear();
  m_notedSections.clear();
}

void CChangeReport::ListChanged(const CSettingsDocument& after) {
  if (const SettingsEntryList* list = after.FindSection(kSoundList)) {
    for (const SettingsEntry& entry : *list) {
      const auto note = m_listNotes.find(entry.key());
      if (note == m_listNotes.end() || note->second == entry.value()) continue;
      m_added.push_back("added [SoundList] " + std::string(entry.key()) + "=" +
                        std::string(entry.value()));
    }
  }
  const std::span<const SoundDefault> defaults = SoundDefaults();
  for (const SectionNote& note : m_sectionNotes) {
    if (after.FindSectionRecord(note.name) == nullptr) continue;
    bool changed = false;
    for (std::size_t i = 0; i < defaults.size(); ++i) {
      const std::optional<std::string>& old = note.values[i];
      if (old == defaults[i].value) continue;
      changed = true;
      if (old) {
        m_resets.push_back("reset [" + note.name + "] " + std::string(defaults[i].key) + " " +
                           *old + " -> " + std::string(defaults[i].value));
      }
    }
    if (changed) m_defaults.push_back("defaults [" + note.name + "]");
  }
}

std::string CChangeReport::Text() const {
  std::string text;
  for (const auto* lines :
       {&m_restored, &m_added, &m_defaults, &m_resets, &m_created, &m_deleted}) {
    for (const std::string& line : *lines) text += line + "\n";
  }
  if (m_restored.empty() && m_added.empty() && m_defaults.empty() && m_resets.empty() &&
      m_created.empty() && m_deleted.empty()) {
    return text + "no changes\n";
  }
  text += "summary: " + Count(m_added.size(), "entry added", "entries added") + ", " +
          Count(m_defaults.size(), "section given the defaults", "sections given the defaults") +
          ", " + Count(m_resets.size(), "value reset", "values reset") + ", " +
          Count(m_created.size(), "file created", "files created") + ", " +
          Count(m_deleted.size(), "file deleted", "files deleted") +
          (m_restored.empty() ? "" : ", the list restored") + "\n";
  return text;
}
