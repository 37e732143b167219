#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "platform/file_identity.h"
#include "settings/settings_document.h"
#include "settings/settings_file.h"
#include "soundsetup/file_changes.h"
#include "soundsetup/listed_sounds.h"
#include "soundsetup/run_report.h"

// The two sound names that an aircraft's data file gives, as read: either may be absent (the
// sentinel "error", empty, or a name that cannot head a section).
struct AircraftSounds {
  std::string engine;
  std::string afterburner;
};

// What became of the two sounds of a registration.
struct RegisteredSounds {
  SoundFate engine;
  SoundFate afterburner;
};

// How a run goes: the changes it makes to the installation's files (made, or recorded by a
// preview) and what it tells of them.
struct RunMode {
  CFileChanges& changes;
  CRunReport& report;

  // The player's run: the changes made, and nothing told.
  static RunMode Player();
};

// The sound list flight\soundlist.ini of one installation through one run: loaded once, when the
// first aircraft needs it; every aircraft's sounds registered into that one document; saved once,
// by Finish, after the last aircraft. The file ends exactly as a load, a registration and a save
// for every aircraft in turn would leave it:
// - when a text of the document may not read back as itself, the document is read again from its
//   own written form before the next aircraft registers, as that aircraft's load would read the
//   file; after the last aircraft it is saved as the last registration left it;
// - a list that cannot be opened is tried again for the next aircraft; one that does not read
//   completely is left as it is;
// - a file of an aircraft that is the list by another path is opened after the list is saved
//   (OpenAircraftFile);
// - another program's change to the file between the load and the save is kept: the run's
//   registrations are made again, in order, on the new content.
class CSoundListRun {
 public:
  // root: the installation root, ending with a backslash.
  explicit CSoundListRun(const std::string& root, RunMode mode = RunMode::Player());
  CSoundListRun(const CSoundListRun&) = delete;
  CSoundListRun& operator=(const CSoundListRun&) = delete;

  // Registers an aircraft's sounds: a sound not yet listed gets the next numbered entry, every
  // present sound its ten defaults. Nothing when the list cannot be read completely. An allocation
  // that fails part-way leaves the list as the aircraft before left it; the exception is not
  // passed on. What became of each sound (an absent one is kNone, the sentinel among them).
  RegisteredSounds Register(const AircraftSounds& sounds);

  // Opens a file of an aircraft (its settings file or its data file) at path as flags say; false
  // when it does not open. A file that is the list by another path (a link, a data file named
  // after the list) is opened after the run saved what it registered so far, so that it reads as
  // the saves for every aircraft before would have left it.
  bool OpenAircraftFile(CFile& file, const std::string& path, unsigned flags);
  // True when file is the list and the run holds registrations not yet saved to it: opened now,
  // it would not read as the saves for every aircraft before would have left it.
  bool HoldsUnsavedOf(const std::optional<platform::FileIdentity>& file) const;
  // Deletes the empty data file at path, which was file (an identity that OpenAircraftFile
  // found), and reports it; true when it is deleted. When it was the list, the next aircraft
  // loads the list afresh.
  bool RemoveEmptyDataFile(const std::string& path,
                           const std::optional<platform::FileIdentity>& file);

  // Saves what the run registered, unless nothing was: 1 when the list holds it now (or nothing
  // was to be saved); 0, reported, when the save failed and the list was left as it was, or when
  // another program left the list so that it no longer reads and the run's registrations were
  // dropped.
  int Finish();

  // The path of the list.
  const std::string& Path() const { return m_path; }
  const RunMode& Mode() const { return m_mode; }

 private:
  enum class State {
    kNotLoaded,  // no load yet, or the last one could not open the file
    kLoaded,     // m_document holds the list
    kLeftAlone,  // the file does not read completely: the run leaves it as it is
  };

  // Loads the list into a fresh document, the loaded content becoming the base of the journal.
  bool LoadList();
  // The document read again from its own written form, when a text of it may not read back.
  void ReadBack();
  // Registers sounds into the loaded document; whether each was listed before.
  std::pair<bool, bool> Apply(const AircraftSounds& sounds);
  // The document loaded afresh and every journal entry registered again.
  void Rebuild();
  // Forgets the loaded list and the journal: the next aircraft loads the list afresh.
  void Unload();
  // Writes what the run holds to the list; the journal then starts from what it wrote.
  int Save();
  // True when file is the list, as it was loaded or last saved.
  bool IsList(const std::optional<platform::FileIdentity>& file) const;
  void Report();

  std::string m_path;
  RunMode m_mode;
  State m_state = State::kNotLoaded;
  // A fresh document for every load.
  std::optional<CSettingsDocument> m_document;
  ListedSounds m_listed;
  // Set when the document may hold a text that would not read back as itself.
  bool m_readBack = false;
  // The registrations since the list's content was last m_base, loaded or written by this run.
  std::vector<AircraftSounds> m_journal;
  SettingsFileContent m_base;
  std::optional<platform::FileIdentity> m_identity;
};
