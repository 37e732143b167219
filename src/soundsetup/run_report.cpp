#include "soundsetup/run_report.h"

#include <algorithm>
#include <set>

#include "platform/disk_path.h"
#include "settings/settings_document.h"
#include "soundsetup/sound_defaults.h"

namespace {

// Counted, with the word for one or for many.
std::string Count(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::string CRunReport::Relative(const std::string& path) const {
  std::string shown = platform::PathOnDisk(path);
  const std::string root = platform::PathOnDisk(m_root);
  if (!root.empty() && shown.starts_with(root)) shown.erase(0, root.size());
  while (!shown.empty() && (shown.front() == '/' || shown.front() == '\\')) shown.erase(0, 1);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

void CRunReport::ListRestored(const std::string& path, const std::string& catalogPath) {
  m_restored.push_back("restored " + Relative(path) + " from " + Relative(catalogPath));
}

void CRunReport::FileCreated(const std::string& path) {
  m_created.push_back("created " + Relative(path));
}

void CRunReport::FileDeleted(const std::string& path) {
  m_deleted.push_back("deleted " + Relative(path));
}

void CRunReport::Failed(const std::string& path, std::string_view what, std::string_view why) {
  m_failures.push_back(std::string(what) + " " + Relative(path) + ": " + std::string(why));
}

void CRunReport::ListChanged(const CSettingsDocument& before, const CSettingsDocument& after,
                             const std::vector<std::string>& sounds) {
  if (const SettingsEntryList* list = after.FindSection("SoundList")) {
    for (const SettingsEntry& entry : *list) {
      const SettingsEntry* old = before.FindEntry("SoundList", entry.key());
      if (old == nullptr || old->value() != entry.value()) {
        m_added.push_back("added [SoundList] " + std::string(entry.key()) + "=" +
                          std::string(entry.value()));
      }
    }
  }
  std::set<std::string> seen;
  for (const std::string& sound : sounds) {
    const SettingsSection* section = after.FindSectionRecord(sound);
    if (section == nullptr) continue;
    // Sections are found without regard to case: one line for each section, by its stored name.
    const std::string stored(section->name);
    if (!seen.insert(stored).second) continue;
    bool changed = false;
    for (const SoundDefault& parameter : SoundDefaults()) {
      const SettingsEntry* old = before.FindEntry(stored, parameter.key);
      if (old != nullptr && old->value() == parameter.value) continue;
      changed = true;
      if (old != nullptr) {
        m_resets.push_back("reset [" + stored + "] " + std::string(parameter.key) + " " +
                           std::string(old->value()) + " -> " + std::string(parameter.value));
      }
    }
    if (changed) m_defaults.push_back("defaults [" + stored + "]");
  }
}

std::string CRunReport::Text() const {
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
