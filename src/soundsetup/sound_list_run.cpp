#include "soundsetup/sound_list_run.h"

#include <cstddef>
#include <new>
#include <string_view>
#include <utility>

#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "soundsetup/sound_defaults.h"

namespace {

// How often Finish makes the run's registrations again on a list that another program keeps
// changing before it saves over the last change regardless.
constexpr int kMostRebuilds = 3;

// A sound is present when its data file names it: neither the sentinel nor empty. A name that
// holds ']' cannot head a section of the sound list: written, its section would read back as the
// section of the name before the ']' and replace that sound's values, so it counts as absent.
bool IsPresent(std::string_view soundName) {
  return soundName != kAbsent && !soundName.empty() &&
         soundName.find(']') == std::string_view::npos;
}

// What becomes of a sound that is not present, or, when it is, of one that the run registers as
// listed says.
SoundFate FateOf(std::string_view soundName, SoundFate registered) {
  if (soundName == kAbsent || soundName.empty()) return SoundFate::kNone;
  if (!IsPresent(soundName)) return SoundFate::kHoldsBracket;
  return registered;
}

}  // namespace

RunMode RunMode::Player() {
  static CMadeChanges made;
  static CRunReport silent;
  return RunMode{made, silent};
}

CSoundListRun::CSoundListRun(const std::string& root, RunMode mode)
    : m_path(root.empty() ? std::string() : root + "flight\\soundlist.ini"), m_mode(mode) {}

bool CSoundListRun::LoadList() {
  m_listed.Reset();
  m_journal.clear();
  m_readBack = false;
  m_document.emplace();
  SettingsFileLoad loaded;
  const int result = m_mode.changes.LoadList(*m_document, m_path, loaded);
  m_base = loaded.content;
  m_identity = loaded.identity;
  // The run's changes are made anew on what this load found.
  m_mode.report.ForgetNotes();
  if (result == 1) {
    m_state = State::kLoaded;
    return true;
  }
  // A list that cannot be opened may be there for the next aircraft; one that does not read to
  // its end would lose the player's entries when written: it stays as it is.
  if (loaded.identity) {
    m_state = State::kLeftAlone;
    m_mode.report.Failed(m_path, "could not read", "it does not read to its end; left as it is");
  } else {
    m_state = State::kNotLoaded;
    m_mode.report.Failed(m_path, "could not open",
                         "it is missing with its folder, held by another program, or refused");
  }
  m_document.reset();
  return false;
}

void CSoundListRun::ReadBack() {
  if (!m_readBack) return;
  m_readBack = false;
  // This aircraft's load would read the file as the last one's save wrote it. A written form
  // always reads to its end: no stored text holds a NUL or a 0x1A, no key or value a line end,
  // and every header is closed and followed by a line end.
  const std::string form = WriteSettings(*m_document);
  m_listed.Reset();
  m_document->Clear();
  ReadSettings(form, *m_document);
}

std::pair<bool, bool> CSoundListRun::Apply(const AircraftSounds& sounds) {
  CSettingsDocument& list = *m_document;
  // The list ends before the first index that holds nothing. Sound names compare byte for byte:
  // a name that differs from a listed one in letter case is listed again.
  m_listed.ReadOn(list);
  const std::size_t listEnd = m_listed.End();
  CRunReport& report = m_mode.report;
  const auto listSound = [&](std::size_t index, const std::string& sound) {
    const std::string key = SoundListKey(index);
    report.NoteListEntry(list, key);
    list.SetValue(kSoundList, key, sound);
  };
  const auto writeDefaults = [&](const std::string& sound) {
    report.NoteSoundSection(list, sound);
    WriteSoundDefaults(list, sound);
  };
  bool engineAppended = false;
  const bool engineListed = m_listed.Lists(sounds.engine);
  const bool afterburnerListed = m_listed.Lists(sounds.afterburner);
  if (IsPresent(sounds.engine)) {
    if (!engineListed) {
      listSound(listEnd, sounds.engine);
      engineAppended = true;
    }
    writeDefaults(sounds.engine);
  }
  if (IsPresent(sounds.afterburner)) {
    if (!afterburnerListed) {
      // An entry that the player stored past a gap in the numbering is never overwritten: the
      // afterburner then takes the next index that holds nothing.
      std::size_t index = engineAppended ? listEnd + 1 : listEnd;
      while (list.GetValue(kSoundList, SoundListKey(index), kAbsent) != kAbsent) ++index;
      listSound(index, sounds.afterburner);
    }
    writeDefaults(sounds.afterburner);
  }
  m_readBack = list.MayNotReadBack();
  return {engineListed, afterburnerListed};
}

RegisteredSounds CSoundListRun::Register(const AircraftSounds& sounds) {
  RegisteredSounds fates{FateOf(sounds.engine, SoundFate::kListNotRead),
                         FateOf(sounds.afterburner, SoundFate::kListNotRead)};
  if (m_state == State::kLeftAlone) return fates;
  if (m_state == State::kNotLoaded && !LoadList()) return fates;
  try {
    ReadBack();
    const std::pair<bool, bool> listed = Apply(sounds);
    m_journal.push_back(sounds);
    fates = {FateOf(sounds.engine, listed.first ? SoundFate::kListed : SoundFate::kAdded),
             FateOf(sounds.afterburner, listed.second ? SoundFate::kListed : SoundFate::kAdded)};
  } catch (const std::bad_alloc&) {
    // Part-way: the list as the aircraft before left it, made again from the file. Without the
    // memory even for that, the run's registrations since the last save are lost and the file
    // stays as it is.
    try {
      Rebuild();
    } catch (const std::bad_alloc&) {
      Unload();
    }
  }
  return fates;
}

void CSoundListRun::Rebuild() {
  std::vector<AircraftSounds> journal = std::move(m_journal);
  if (!LoadList()) return;
  for (AircraftSounds& sounds : journal) {
    ReadBack();
    Apply(sounds);
    m_journal.push_back(std::move(sounds));
  }
}

bool CSoundListRun::IsList(const std::optional<platform::FileIdentity>& file) const {
  return m_state != State::kNotLoaded && file && file == m_identity;
}

bool CSoundListRun::HoldsUnsavedOf(const std::optional<platform::FileIdentity>& file) const {
  return !m_journal.empty() && IsList(file);
}

bool CSoundListRun::OpenAircraftFile(CFile& file, const std::string& path, unsigned flags) {
  if (!file.Open(path, flags)) return false;
  if (!HoldsUnsavedOf(file.GetIdentity())) return true;
  // The saves for the aircraft before would have written the list by now. A save that fails
  // leaves the file as those saves, failing, would have left it.
  file.Close();
  Save();
  return file.Open(path, flags);
}

bool CSoundListRun::RemoveEmptyDataFile(const std::string& path,
                                        const std::optional<platform::FileIdentity>& file) {
  if (!m_mode.changes.RemoveFile(path)) {
    m_mode.report.Failed(path, "could not delete", "it is read-only or held open");
    return false;
  }
  m_mode.report.FileDeleted(path);
  // The list itself, empty: the next aircraft's load creates it again.
  if (IsList(file)) Unload();
  return true;
}

void CSoundListRun::Report() {
  if (m_state == State::kLoaded && m_document) m_mode.report.ListChanged(*m_document);
}

void CSoundListRun::Unload() {
  m_state = State::kNotLoaded;
  m_document.reset();
  m_listed.Reset();
  m_readBack = false;
  m_journal.clear();
  m_identity.reset();
}

int CSoundListRun::Save() {
  SettingsFileLoad saved;
  const int result = m_mode.changes.SaveList(*m_document, m_path, saved);
  if (result == 1) {
    m_journal.clear();
    m_base = saved.content;
    m_identity = saved.identity;
  }
  return result;
}

int CSoundListRun::Finish() {
  for (int rebuilds = 0;; ++rebuilds) {
    if (m_journal.empty()) {
      Report();
      return 1;
    }
    // Another program's change since the load (or the last save) is the base for the run's
    // registrations, as it would have been for the aircraft after it.
    if (rebuilds == kMostRebuilds || m_mode.changes.ListHolds(m_path, m_base)) {
      const int saved = Save();
      if (saved == 1) {
        Report();
      } else {
        m_mode.report.Failed(m_path, "could not save", "the file or its folder cannot be written");
      }
      return saved;
    }
    try {
      Rebuild();
    } catch (const std::bad_alloc&) {
      Unload();
    }
    if (m_state != State::kLoaded) {
      // What the other program left cannot be opened, does not read to its end, or takes more
      // memory than is left: it stays as it is, and the run's registrations are not in it.
      m_mode.report.Failed(m_path, "could not save",
                           "another program changed it, and the run's changes cannot be made on "
                           "what it left");
      return 0;
    }
  }
}
