/*
 * Turns what a run tells into finished text lines, one vector for each kind of change, which Text
 * joins in a fixed order. Changes to the list take two steps: the Note methods keep the values
 * found before the run sets them, and ListChanged holds those notes against the final document to
 * make the added, defaults and reset lines. A note must therefore be taken before its value is
 * written, and ForgetNotes must follow a reload of the list. Failures are kept apart and do not
 * appear in Text.
 */
#include "soundsetup/run_report.h"

#include <algorithm>
#include <span>
#include <utility>

#include "paths/path_text.h"
#include "platform/disk_path.h"
#include "platform/terminal_text.h"
#include "settings/settings_document.h"
#include "soundsetup/game_installation.h"
#include "soundsetup/listed_sounds.h"
#include "soundsetup/sound_defaults.h"

namespace {

// A text of the game's files (a sound name, a value) as the player's terminal shows it.
std::string Shown(std::string_view text) { return platform::TerminalText(text); }

// Counted, with the word for one or for many.
std::string Count(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

// The disk form is taken from m_root, not from root, which has been moved from by then; this
// relies on m_root being declared before m_rootOnDisk.
CChangeReport::CChangeReport(std::string root, bool verbose)
    : m_root(std::move(root)), m_rootOnDisk(platform::PathOnDisk(m_root)), m_verbose(verbose) {}

std::string CChangeReport::Relative(const std::string& path) const {
  // As it stands on the disk, in a preview too: a file that the run creates as its creation
  // names it; a path that climbs out of a folder and in again as the file it reaches.
  std::string shown = platform::PathOnDiskForCreate(WithoutDotElements(path));
  // The comparison is byte for byte, so both sides have to be in their on-disk form. A path
  // outside the root keeps its folders and loses only leading separators.
  if (!m_rootOnDisk.empty() && shown.starts_with(m_rootOnDisk)) shown.erase(0, m_rootOnDisk.size());
  while (!shown.empty() && (shown.front() == '/' || shown.front() == '\\')) shown.erase(0, 1);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return platform::TerminalTextOfDiskPath(shown);
}

void CChangeReport::ListRestored(const std::string& path, const std::string& catalogPath) {
  m_restored.push_back("restored " + Relative(path) + " from " + Relative(catalogPath));
}

void CChangeReport::ListNotRestored(const std::string& catalogPath, CatalogShortfall why) {
  std::string reason = Relative(catalogPath);
  switch (why) {
    case CatalogShortfall::kMissing:
      reason += " is missing";
      break;
    case CatalogShortfall::kDamaged:
      reason += " is damaged";
      break;
    case CatalogShortfall::kNoSoundList:
      reason += " holds no sound list";
      break;
  }
  // Only kept for now: it becomes part of a line when ListChanged is called, and it also decides
  // the wording of the summary.
  m_shortfall = std::move(reason);
}

namespace {

// The two fates without a usable sound return the role alone; the others start from the role and
// the name.
std::string FateText(std::string_view role, const std::string& name, SoundFate fate) {
  const std::string sound = std::string(role) + " " + Shown(name);
  switch (fate) {
    case SoundFate::kNone:
      return std::string(role) + " none";
    case SoundFate::kSentinel:
      return std::string(role) + " none (named \"error\")";
    case SoundFate::kHoldsBracket:
      return sound + " (left out: a name with ']' cannot head a section)";
    case SoundFate::kListed:
      return sound + " (already listed)";
    case SoundFate::kAdded:
      return sound + " (added)";
    case SoundFate::kListNotRead:
      return sound + " (not registered: the list cannot be read)";
  }
  return sound;
}

}  // namespace

std::string CChangeReport::AccountLine(const AircraftAccount& account) const {
  using Outcome = AircraftAccount::Outcome;
  std::string folder = Relative(account.folderPath);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const std::string line = "aircraft " + folder + ": ";
  const std::string dataFile = "data file " + Relative(account.dataFilePath);
  switch (account.outcome) {
    case Outcome::kSounds:
      return line + FateText("engine", account.engine, account.engineFate) + ", " +
             FateText("afterburner", account.afterburner, account.afterburnerFate);
    case Outcome::kSettingsFileCreated:
      return line + "no settings file (created empty)";
    case Outcome::kSettingsFileNotCreated:
      return line + "no settings file (none could be created)";
    case Outcome::kSettingsFileUnreadable:
      return line + "its settings file cannot be read";
    case Outcome::kNoDataFileNamed:
      return line + "its settings file names no data file";
    case Outcome::kDataFileMissing:
      return line + dataFile + " is missing";
    case Outcome::kDataFileUnreadable:
      return line + dataFile + " cannot be read";
    case Outcome::kDataFileDeleted:
      return line + dataFile + " is empty (deleted)";
    case Outcome::kDataFileNotDeleted:
      return line + dataFile + " is empty (could not be deleted)";
    case Outcome::kDataFileEmptyOutside:
      return line + dataFile + " is empty and outside the aircraft folder (left alone)";
  }
  return line;
}

void CChangeReport::AircraftGave(const AircraftAccount& account) {
  if (m_verbose) m_accounts.push_back(AccountLine(account));
}

void CChangeReport::FileCreated(const std::string& path) {
  m_created.push_back("created " + Relative(path));
}

void CChangeReport::FileDeleted(const std::string& path) {
  m_deleted.push_back("deleted " + Relative(path));
}

void CChangeReport::Failed(const std::string& path, std::string_view what, std::string_view why) {
  std::string line = std::string(what) + " " + Relative(path) + ": " + std::string(why);
  // A list that cannot be read is tried again for every aircraft: told once.
  if (std::find(m_failures.begin(), m_failures.end(), line) == m_failures.end()) {
    // Whole lines are compared, so the same path failing for a different reason gets a line of its
    // own.
    m_failures.push_back(std::move(line));
  }
}

void CChangeReport::NoteListEntry(const CSettingsDocument& list, std::string_view key) {
  const SettingsEntry* entry = list.FindEntry(kSoundList, key);
  // A key that is not there yet is stored as the run writes it.
  std::string stored(entry != nullptr ? entry->key() : key);
  // The first note wins. A second one for the same key would take the run's own value for the one
  // found before it.
  if (m_listNotes.contains(stored)) return;
  std::optional<std::string> value;
  // No value means that the key was absent, which is not the same as an empty value: a key that
  // was absent counts as added even when it ends up empty.
  if (entry != nullptr) value.emplace(entry->value());
  m_listNotes.emplace(std::move(stored), std::move(value));
}

void CChangeReport::NoteSoundSection(const CSettingsDocument& list, std::string_view sound) {
  // Sections are found without regard to case: one note for each section, by its stored name.
  const SettingsSection* section = list.FindSectionRecord(sound);
  std::string name(section != nullptr ? section->name : sound);
  // If a.wav is noted and its section then made, A.WAV finds that section, yields the name a.wav
  // and is turned away here.
  if (!m_notedSections.insert(name).second) return;
  SectionNote note{std::move(name), {}};
  // One value for each default, in the order of SoundDefaults, absent ones included: ListChanged
  // pairs the two by index.
  for (const SettingsValue& parameter : SoundDefaults()) {
    const SettingsEntry* entry =
        section != nullptr ? list.FindEntry(note.name, parameter.key) : nullptr;
    note.values.push_back(entry != nullptr ? std::optional<std::string>(entry->value())
                                           : std::nullopt);
  }
  m_sectionNotes.push_back(std::move(note));
}

// Lines already made and m_shortfall stay, since only the notes depend on the document that was
// loaded.
void CChangeReport::ForgetNotes() {
  m_listNotes.clear();
  m_sectionNotes.clear();
  m_notedSections.clear();
}

// Appends its lines and leaves the notes in place, so a second call on the same notes would repeat
// them.
void CChangeReport::ListChanged(const CSettingsDocument& after) {
  // No list was there to restore, so the run made this one.
  if (m_shortfall) {
    // Filed with the restored lines, so it comes ahead of the other changes and keeps Text from
    // saying "no changes".
    m_restored.push_back("created " + Relative(GamePath(m_root, kSoundListFile)) +
                         " without the game's stock sounds: " + *m_shortfall);
  }
  // The document is walked rather than the notes, to give the lines in the list's order: the map
  // sorts SoundFile1000 before SoundFile999.
  if (const SettingsEntryList* list = after.FindSection(kSoundList)) {
    for (const SettingsEntry& entry : *list) {
      const auto note = m_listNotes.find(entry.key());
      // An entry without a note was not set by the run. A noted one is told only if its value
      // differs: "error" before and b.wav now gives an added line.
      if (note == m_listNotes.end() || note->second == entry.value()) continue;
      m_added.push_back("added [SoundList] " + Shown(entry.key()) + "=" + Shown(entry.value()));
    }
  }
  const std::span<const SettingsValue> defaults = SoundDefaults();
  for (const SectionNote& note : m_sectionNotes) {
    // A section that was noted but does not exist in the final list has nothing to tell.
    if (after.FindSectionRecord(note.name) == nullptr) continue;
    bool changed = false;
    for (std::size_t i = 0; i < defaults.size(); ++i) {
      const std::optional<std::string>& old = note.values[i];
      // The old value is compared as text with the default, not with the final list. An absent one
      // never equals it, so it marks the section as changed.
      if (old == defaults[i].value) continue;
      changed = true;
      // Only a value that was there can be reset. A section with one parameter absent and one set
      // differently gives one reset line and one defaults line.
      if (old) {
        m_resets.push_back("reset [" + Shown(note.name) + "] " + std::string(defaults[i].key) +
                           " " + Shown(*old) + " -> " + std::string(defaults[i].value));
      }
    }
    if (changed) m_defaults.push_back("defaults [" + Shown(note.name) + "]");
  }
}

std::string CChangeReport::Text() const {
  std::string text;
  for (const std::string& line : m_accounts) text += line + "\n";
  for (const auto* lines :
       {&m_restored, &m_added, &m_defaults, &m_resets, &m_created, &m_deleted}) {
    for (const std::string& line : *lines) text += line + "\n";
  }
  // Account lines are not changes: a verbose run that altered nothing lists its aircraft and then
  // says "no changes".
  if (m_restored.empty() && m_added.empty() && m_defaults.empty() && m_resets.empty() &&
      m_created.empty() && m_deleted.empty()) {
    return text + "no changes\n";
  }
  // Counts of zero are written out too, as in "1 entry added, 0 sections given the defaults". The
  // list itself is mentioned only when m_restored has a line, and m_shortfall then tells a created
  // list from a restored one.
  text += "summary: " + Count(m_added.size(), "entry added", "entries added") + ", " +
          Count(m_defaults.size(), "section given the defaults", "sections given the defaults") +
          ", " + Count(m_resets.size(), "value reset", "values reset") + ", " +
          Count(m_created.size(), "file created", "files created") + ", " +
          Count(m_deleted.size(), "file deleted", "files deleted") +
          (m_restored.empty() ? ""
           : m_shortfall      ? ", the list created without the stock sounds"
                              : ", the list restored") +
          "\n";
  return text;
}
