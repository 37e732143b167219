#include "soundsetup/sound_list_run.h"

#include <cstddef>
#include <new>
#include <string_view>
#include <utility>

#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "soundsetup/game_installation.h"
#include "soundsetup/sound_defaults.h"

namespace {

// How often Finish makes the run's registrations again on a list that another program keeps
// changing before it keeps the last change it saw regardless.
constexpr int kMostRebuilds = 3;

// A sound is present when its data file names it: neither the sentinel nor empty. A name that
// holds ']' cannot head a section of the sound list: written, its section would read back as the
// section of the name before the ']' and replace that sound's values, so it counts as absent.
bool IsPresent(std::string_view soundName) {
  return soundName != kAbsent && !soundName.empty() &&
         soundName.find(']') == std::string_view::npos;
}

// What becomes of a sound as its data file names it; of a present one, what registered says.
SoundFate FateOf(const std::optional<std::string>& soundName, SoundFate registered) {
  if (!soundName || soundName->empty()) return SoundFate::kNone;
  if (*soundName == kAbsent) return SoundFate::kSentinel;
  if (!IsPresent(*soundName)) return SoundFate::kHoldsBracket;
  return registered;
}

}  // namespace

CSoundListRun::CSoundListRun(const std::string& root, CStagedInstallation& installation,
                             CRunReport& report)
    : m_path(GamePath(root, kSoundListFile)), m_installation(installation), m_report(report) {}

bool CSoundListRun::LoadList() {
  m_listed.Reset();
  m_journal.clear();
  m_readBack = false;
  m_document.emplace();
  SettingsFileLoad loaded;
  bool opened = false;
  const int result = m_installation.LoadList(m_path, *m_document, loaded, opened);
  m_base.reset();
  if (loaded.identity) m_base = loaded.content;
  // The run's changes are made anew on what this load found.
  m_report.ForgetNotes();
  if (result == 1) {
    m_state = State::kLoaded;
    return true;
  }
  // A list that cannot be opened may be there for the next aircraft; one that does not read to
  // its end would lose the player's entries when written: it stays as it is.
  if (opened) {
    m_state = State::kLeftAlone;
    m_report.Failed(m_path, "could not read", "it does not read to its end; left as it is");
  } else {
    m_state = State::kNotLoaded;
    m_report.Failed(m_path, "could not open",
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
  const std::string engine = sounds.engine.value_or(std::string());
  const std::string afterburner = sounds.afterburner.value_or(std::string());
  // The list ends before the first index that holds nothing. Sound names compare byte for byte:
  // a name that differs from a listed one in letter case is listed again.
  m_listed.ReadOn(list);
  const std::size_t listEnd = m_listed.End();
  const auto listSound = [&](std::size_t index, const std::string& sound) {
    const std::string key = SoundListKey(index);
    m_report.NoteListEntry(list, key);
    list.SetValue(kSoundList, key, sound);
  };
  const auto writeDefaults = [&](const std::string& sound) {
    m_report.NoteSoundSection(list, sound);
    WriteSoundDefaults(list, sound);
  };
  bool engineAppended = false;
  const bool engineListed = m_listed.Lists(engine);
  const bool afterburnerListed = m_listed.Lists(afterburner);
  if (IsPresent(engine)) {
    if (!engineListed) {
      listSound(listEnd, engine);
      engineAppended = true;
    }
    writeDefaults(engine);
  }
  if (IsPresent(afterburner)) {
    if (!afterburnerListed) {
      // An entry that the player stored past a gap in the numbering is never overwritten: the
      // afterburner then takes the next index that holds nothing.
      std::size_t index = engineAppended ? listEnd + 1 : listEnd;
      while (list.GetValue(kSoundList, SoundListKey(index), kAbsent) != kAbsent) ++index;
      listSound(index, afterburner);
    }
    writeDefaults(afterburner);
  }
  m_readBack = list.MayNotReadBack();
  return {engineListed, afterburnerListed};
}

RegisteredSounds CSoundListRun::Register(const AircraftSounds& sounds) {
  RegisteredSounds fates{FateOf(sounds.engine, SoundFate::kListNotRead),
                         FateOf(sounds.afterburner, SoundFate::kListNotRead)};
  // An aircraft before this one deleted the list (it was empty): this one's load makes it again.
  if (m_state == State::kLoaded && !m_installation.ListIsHeldBy(*m_document)) Unload();
  if (m_state == State::kLeftAlone) return fates;
  if (m_state == State::kNotLoaded && !LoadList()) return fates;
  try {
    ReadBack();
    const std::pair<bool, bool> listed = Apply(sounds);
    m_journal.push_back(sounds);
    fates = {FateOf(sounds.engine, listed.first ? SoundFate::kListed : SoundFate::kAdded),
             FateOf(sounds.afterburner, listed.second ? SoundFate::kListed : SoundFate::kAdded)};
  } catch (const std::bad_alloc&) {
    // Part-way: the list as the aircraft before left it, made again from what the load read.
    // Without the memory even for that, the run's registrations are lost and the list stays as
    // it was.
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

void CSoundListRun::Unload() {
  if (m_document) m_installation.LetGo(*m_document);
  m_state = State::kNotLoaded;
  m_document.reset();
  m_listed.Reset();
  m_readBack = false;
  m_journal.clear();
  m_base.reset();
}

void CSoundListRun::TellChanges() {
  if (m_state == State::kLoaded && m_document) m_report.ListChanged(*m_document);
}

int CSoundListRun::Finish() {
  if (m_state == State::kLoaded && !m_installation.ListIsHeldBy(*m_document)) Unload();
  for (int rebuilds = 0;; ++rebuilds) {
    // Another program's change since the load is the base for the run's registrations, as it
    // would have been for the aircraft after it. A list the run made itself has no such change.
    if (m_journal.empty() || !m_base || rebuilds == kMostRebuilds ||
        ReadSettingsFileContent(m_path) == m_base) {
      TellChanges();
      return 1;
    }
    try {
      Rebuild();
    } catch (const std::bad_alloc&) {
      Unload();
    }
    if (m_state != State::kLoaded) {
      // What the other program left cannot be opened, does not read to its end, or takes more
      // memory than is left: it stays as it is, and the run's registrations are not in it.
      m_report.Failed(m_path, "could not save",
                      "another program changed it, and the run's changes cannot be made on "
                      "what it left");
      return 0;
    }
  }
}
