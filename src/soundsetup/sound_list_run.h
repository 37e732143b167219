#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_identity.h"
#include "settings/settings_document.h"
#include "settings/settings_file.h"
#include "soundsetup/listed_sounds.h"
#include "soundsetup/run_report.h"

// The two sound names that an aircraft's data file gives, as read: either may be absent (the
// sentinel "error", empty, or a name that cannot head a section).
struct AircraftSounds {
  std::string engine;
  std::string afterburner;
};

// The sound list flight\soundlist.ini of one installation through one run: loaded once, when the
// first aircraft needs it; every aircraft's sounds registered into that one document; saved once,
// by Finish, after the last aircraft. The file ends exactly as a load, a registration and a save
// for every aircraft in turn would leave it:
// - a document whose texts may not read back as themselves is read again from its own written
//   form after each aircraft, as the next aircraft's load would read the file;
// - a written form that would not read completely leaves the list as that form for the rest of the
//   run, as every later load would fail;
// - a list that cannot be opened is tried again for the next aircraft; one that does not read
//   completely is left as it is;
// - a file of an aircraft that is the list by another path finds it saved (IsList, SaveEarly);
// - another program's change to the file between the load and the save is kept: the run's
//   registrations are made again, in order, on the new content.
class CSoundListRun {
 public:
  // root: the installation root, ending with a backslash. mode.preview: nothing is written, the
  // list is taken from restored when a restore would have written it; mode.report gets what the
  // run changes in the list when it finishes.
  explicit CSoundListRun(const std::string& root, RunMode mode = {},
                         std::optional<std::string> restored = std::nullopt);
  CSoundListRun(const CSoundListRun&) = delete;
  CSoundListRun& operator=(const CSoundListRun&) = delete;

  // Registers an aircraft's sounds: a sound not yet listed gets the next numbered entry, every
  // present sound its ten defaults. Nothing when the list cannot be read completely. An allocation
  // that fails part-way leaves the list as the aircraft before left it; the exception is not
  // passed on.
  void Register(const AircraftSounds& sounds);

  // True when file (an identity that an open of another path than the list's found) is the list
  // all the same: a link, a data file named after the list.
  bool IsList(const std::optional<platform::FileIdentity>& file) const;
  // Saves what the run registered so far, so that a file operation of the run that reaches the
  // list by another path finds what the saves for every aircraft before would have left. True
  // when the file changed (it must then be opened again to be read as it is now).
  bool SaveEarly();
  // After the run deleted a file that IsList found to be the list: the next aircraft loads it
  // afresh.
  void ListDeleted();

  // Saves what the run registered, unless nothing was: 1 when the list holds it now (or nothing
  // was to be saved), 0 when the save failed and the list was left as it was.
  int Finish();

  // The path of the list.
  const std::string& Path() const { return m_path; }
  const RunMode& Mode() const { return m_mode; }

 private:
  enum class State {
    kNotLoaded,  // no load yet, or the last one could not open the file
    kLoaded,     // m_document holds the list
    kLeftAlone,  // the file does not read completely: the run leaves it as it is
    kFrozen,     // m_frozenForm is the list, a form that would not read completely
  };

  // Loads the list into a fresh document, the loaded content becoming the base of the journal.
  bool LoadList();
  // Registers sounds into the loaded document, then reads it again when it may not read back.
  void Apply(const AircraftSounds& sounds);
  // The document loaded afresh and every journal entry registered again.
  void Rebuild();
  // Forgets the loaded list and the journal: the next aircraft loads the list afresh.
  void Unload();
  // Writes what the run holds to the list; the journal then starts from what it wrote.
  int Save();

  // Loads the list into m_document as the load of the player's run would, writing nothing.
  int LoadForPreview(SettingsFileLoad& loaded);
  void Report();

  std::string m_path;
  std::string m_root;
  RunMode m_mode;
  std::optional<std::string> m_restored;
  State m_state = State::kNotLoaded;
  // A fresh document for every load: whether a load opened the file shows in its path.
  std::optional<CSettingsDocument> m_document;
  ListedSounds m_listed;
  std::string m_frozenForm;
  // The registrations since the list's content was last m_base, loaded or written by this run.
  std::vector<AircraftSounds> m_journal;
  SettingsFileContent m_base;
  std::optional<platform::FileIdentity> m_identity;
};
