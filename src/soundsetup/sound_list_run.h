#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings_document.h"
#include "settings/settings_file.h"
#include "soundsetup/listed_sounds.h"
#include "soundsetup/run_report.h"
#include "soundsetup/staged_installation.h"

// The two sound names that an aircraft's data file gives, as read: none for a missing key. A name
// may still be absent: the sentinel "error", empty, or a name that cannot head a section.
struct AircraftSounds {
  std::optional<std::string> engine;
  std::optional<std::string> afterburner;
};

// What became of the two sounds of a registration.
struct RegisteredSounds {
  SoundFate engine;
  SoundFate afterburner;
};

// The sound list flight\soundlist.ini of one installation through one run: loaded once, when the
// first aircraft needs it, from the installation as the run leaves it; every aircraft's sounds
// registered into that one document, which the installation then holds as the list's content.
// The list ends exactly as a load, a registration and a save for every aircraft in turn would
// leave it:
// - when a text of the document may not read back as itself, the document is read again from its
//   own written form before the next aircraft registers, as that aircraft's load would read the
//   file; after the last aircraft it stays as the last registration left it;
// - a list that cannot be opened is tried again for the next aircraft; one that does not read
//   completely is left as it is;
// - a list that an aircraft's deletion of an empty data file deleted is loaded afresh (made
//   again, empty) by the next aircraft;
// - another program's change to the file between the load and Finish is kept: the run's
//   registrations are made again, in order, on the new content.
class CSoundListRun {
 public:
  // root: the installation root, ending with a backslash. Reads and changes go to installation,
  // what the run does to the list is told to report; both must outlive the run.
  CSoundListRun(const std::string& root, CStagedInstallation& installation, CRunReport& report);
  CSoundListRun(const CSoundListRun&) = delete;
  CSoundListRun& operator=(const CSoundListRun&) = delete;

  // Registers an aircraft's sounds: a sound not yet listed gets the next numbered entry, every
  // present sound its ten defaults. Nothing when the list cannot be read completely. An allocation
  // that fails part-way leaves the list as the aircraft before left it; the exception is not
  // passed on. What became of each sound.
  RegisteredSounds Register(const AircraftSounds& sounds);

  // Settles the list as the run leaves it, after the last aircraft, and tells the report what the
  // run changed in it. 1, unless another program left the list so that it no longer reads and the
  // run's registrations were dropped (0, reported).
  int Finish();

  // The path of the list.
  const std::string& Path() const { return m_path; }
  CStagedInstallation& Installation() const { return m_installation; }
  CRunReport& Report() const { return m_report; }

 private:
  enum class State {
    kNotLoaded,  // no load yet, or the last one could not open the file
    kLoaded,     // m_document holds the list
    kLeftAlone,  // the file does not read completely: the run leaves it as it is
  };

  // Loads the list into a fresh document, which the journal starts from.
  bool LoadList();
  // The document read again from its own written form, when a text of it may not read back.
  void ReadBack();
  // Registers sounds into the loaded document; whether each was listed before.
  std::pair<bool, bool> Apply(const AircraftSounds& sounds);
  // The document loaded afresh and every journal entry registered again.
  void Rebuild();
  // Forgets the loaded list and the journal: the next aircraft loads the list afresh.
  void Unload();
  void TellChanges();

  std::string m_path;
  CStagedInstallation& m_installation;
  CRunReport& m_report;
  State m_state = State::kNotLoaded;
  // A fresh document for every load.
  std::optional<CSettingsDocument> m_document;
  ListedSounds m_listed;
  // Set when the document may hold a text that would not read back as itself.
  bool m_readBack = false;
  // The registrations since the list was loaded.
  std::vector<AircraftSounds> m_journal;
  // What the load took of the disk's file; none when the list came from the run itself (restored,
  // or made empty).
  std::optional<SettingsFileContent> m_base;
};
