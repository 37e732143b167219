#include "soundsetup/sound_list_run.h"

#include <cstddef>
#include <new>
#include <string_view>
#include <utility>

#include "platform/file_find.h"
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

}  // namespace

CSoundListRun::CSoundListRun(const std::string& root, RunMode mode,
                             std::optional<std::string> restored)
    : m_path(root.empty() ? std::string() : root + "flight\\soundlist.ini"),
      m_root(root),
      m_mode(mode),
      m_restored(std::move(restored)) {}

int CSoundListRun::LoadForPreview(SettingsFileLoad& loaded) {
  if (m_restored) return ReadSettings(*m_restored, *m_document);
  if (platform::IdentifyFile(m_path)) return m_document->Load(m_path, loaded);
  // A missing list is created empty by the load, when its folder is there.
  CFileFind finder;
  if (!finder.FindFile(m_root + "flight")) return 0;
  finder.FindNextFile();
  return finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

bool CSoundListRun::LoadList() {
  m_listed.Reset();
  m_journal.clear();
  m_document.emplace();
  SettingsFileLoad loaded;
  const int result = m_mode.preview ? LoadForPreview(loaded) : m_document->Load(m_path, loaded);
  m_base = loaded.content;
  m_identity = loaded.identity;
  const bool opened = m_mode.preview || loaded.identity.has_value();
  // The run's changes are made anew on what this load found.
  if (m_mode.report != nullptr) m_mode.report->ForgetNotes();
  if (result == 1) {
    m_state = State::kLoaded;
    return true;
  }
  // A list that cannot be opened may be there for the next aircraft; one that does not read to
  // its end would lose the player's entries when written: it stays as it is.
  m_state = opened ? State::kLeftAlone : State::kNotLoaded;
  m_document.reset();
  return false;
}

void CSoundListRun::Apply(const AircraftSounds& sounds) {
  CSettingsDocument& list = *m_document;
  // The list ends before the first index that holds nothing. Sound names compare byte for byte:
  // a name that differs from a listed one in letter case is listed again.
  m_listed.ReadOn(list);
  const std::size_t listEnd = m_listed.End();
  CRunReport* const report = m_mode.report;
  const auto listSound = [&](std::size_t index, const std::string& sound) {
    const std::string key = SoundListKey(index);
    if (report != nullptr) report->NoteListEntry(list, key);
    list.SetValue(kSoundList, key, sound);
  };
  const auto writeDefaults = [&](const std::string& sound) {
    if (report != nullptr) report->NoteSoundSection(list, sound);
    WriteSoundDefaults(list, sound);
  };
  bool engineAppended = false;
  if (IsPresent(sounds.engine)) {
    if (!m_listed.Lists(sounds.engine)) {
      listSound(listEnd, sounds.engine);
      engineAppended = true;
    }
    writeDefaults(sounds.engine);
  }
  if (IsPresent(sounds.afterburner)) {
    if (!m_listed.Lists(sounds.afterburner)) {
      // An entry that the player stored past a gap in the numbering is never overwritten: the
      // afterburner then takes the next index that holds nothing.
      std::size_t index = engineAppended ? listEnd + 1 : listEnd;
      while (list.GetValue(kSoundList, SoundListKey(index), kAbsent) != kAbsent) ++index;
      listSound(index, sounds.afterburner);
    }
    writeDefaults(sounds.afterburner);
  }
  if (!list.MayNotReadBack()) return;
  // The next aircraft would load the file as this one's save wrote it: the document becomes what
  // that load gives. When it would not read to its end, that aircraft and every one after it
  // would leave the file alone.
  std::string form = WriteSettings(list);
  m_listed.Reset();
  list.Clear();
  if (ReadSettings(form, list) != 1) {
    m_frozenForm = std::move(form);
    m_state = State::kFrozen;
    m_document.reset();
  }
}

void CSoundListRun::Register(const AircraftSounds& sounds) {
  if (m_state == State::kLeftAlone || m_state == State::kFrozen) return;
  if (m_state == State::kNotLoaded && !LoadList()) return;
  try {
    Apply(sounds);
    m_journal.push_back(sounds);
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
}

void CSoundListRun::Rebuild() {
  std::vector<AircraftSounds> journal = std::move(m_journal);
  m_frozenForm.clear();
  if (!LoadList()) return;
  for (AircraftSounds& sounds : journal) {
    if (m_state != State::kLoaded) break;
    Apply(sounds);
    m_journal.push_back(std::move(sounds));
  }
}

bool CSoundListRun::IsList(const std::optional<platform::FileIdentity>& file) const {
  return m_state != State::kNotLoaded && file && file == m_identity;
}

bool CSoundListRun::SaveEarly() {
  // A preview writes nothing: what it reads there is the list as it is.
  return !m_mode.preview && !m_journal.empty() && Save() == 1;
}

void CSoundListRun::Report() {
  if (m_mode.report == nullptr || m_state != State::kLoaded || !m_document) return;
  m_mode.report->ListChanged(*m_document);
}

void CSoundListRun::ListDeleted() { Unload(); }

void CSoundListRun::Unload() {
  m_state = State::kNotLoaded;
  m_document.reset();
  m_listed.Reset();
  m_journal.clear();
  m_frozenForm.clear();
  m_identity.reset();
}

int CSoundListRun::Save() {
  int result;
  if (m_state == State::kFrozen) {
    result = SaveSettingsBytes(m_path, m_frozenForm);
    if (result == 1) {
      m_base = ContentOf(m_frozenForm);
      std::string().swap(m_frozenForm);
      m_state = State::kLeftAlone;
    }
  } else {
    result = SaveSettingsFile(*m_document, m_path, m_base);
  }
  if (result == 1) {
    m_journal.clear();
    m_identity = platform::IdentifyFile(m_path);
  }
  return result;
}

int CSoundListRun::Finish() {
  if (m_mode.preview) {
    Report();
    return 1;
  }
  for (int rebuilds = 0;; ++rebuilds) {
    if (m_journal.empty()) {
      Report();
      return 1;
    }
    // Another program's change since the load (or the last save) is the base for the run's
    // registrations, as it would have been for the aircraft after it.
    if (rebuilds == kMostRebuilds || ReadSettingsFileContent(m_path) == m_base) {
      // Whether to report is taken before the save, which leaves a frozen list alone after it.
      const bool reportable = m_state == State::kLoaded;
      const int saved = Save();
      if (saved == 1 && reportable) Report();
      if (saved != 1 && m_mode.report != nullptr) {
        m_mode.report->Failed(m_path, "could not save", "the file or its folder cannot be written");
      }
      return saved;
    }
    try {
      Rebuild();
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }
}
