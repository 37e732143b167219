#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CSettingsDocument;

// Why the catalog gave no sound list to restore.
enum class CatalogShortfall {
  kMissing,      // there is no flight\flightdata.cat
  kDamaged,      // it cannot be read, or its sound list does not lie inside it
  kNoSoundList,  // it holds no member soundlist.ini
};

// What became of one sound of an aircraft.
enum class SoundFate {
  kNone,          // the data file names none: no such key, or an empty value
  kSentinel,      // the data file names it "error", which means none
  kHoldsBracket,  // a name holding ']' cannot head a section: left out
  kListed,        // already in [SoundList]: given the defaults
  kAdded,         // added to [SoundList] and given the defaults
  kListNotRead,   // the list cannot be read: not registered
};

// What one aircraft folder gave the run, for the account of every aircraft.
struct AircraftAccount {
  enum class Outcome {
    kSounds,                  // its data file was read: see the two sounds
    kSettingsFileCreated,     // it had no settings file, which was created empty
    kSettingsFileNotCreated,  // it had none, and none could be created
    kSettingsFileUnreadable,  // its settings file cannot be read
    kNoDataFileNamed,         // its settings file names no data file
    kDataFileMissing,         // the data file it names is not there
    kDataFileUnreadable,      // the data file cannot be opened or read
    kDataFileDeleted,         // the data file was empty and is deleted
    kDataFileNotDeleted,      // the data file is empty and could not be deleted
    kDataFileEmptyOutside,    // the data file is empty and lies outside the folder: left alone
  };
  std::string folderPath;
  Outcome outcome = Outcome::kSounds;
  std::string dataFilePath;  // when a data file is named
  std::string engine;
  SoundFate engineFate = SoundFate::kNone;
  std::string afterburner;
  SoundFate afterburnerFate = SoundFate::kNone;
};

// What a run tells of the changes it makes, as it makes them (or, previewed, would make them). This
// one keeps nothing: the player's run without the command line tells nobody. CChangeReport keeps
// it for the command line's report.
class CRunReport {
 public:
  virtual ~CRunReport() = default;

  virtual void ListRestored(const std::string& /*path*/, const std::string& /*catalogPath*/) {}
  // No list was there, and the catalog at catalogPath gave none: a list the run creates lacks
  // the game's stock sounds.
  virtual void ListNotRestored(const std::string& /*catalogPath*/, CatalogShortfall /*why*/) {}
  // What an aircraft folder gave, once for each, in the order of the scan.
  virtual void AircraftGave(const AircraftAccount& /*account*/) {}
  virtual void FileCreated(const std::string& /*path*/) {}
  virtual void FileDeleted(const std::string& /*path*/) {}
  // What the list holds, just before the run sets it, of the [SoundList] entry key, or of the
  // section of sound (the first time for each): the values that the report compares with the
  // list the run leaves.
  virtual void NoteListEntry(const CSettingsDocument& /*list*/, std::string_view /*key*/) {}
  virtual void NoteSoundSection(const CSettingsDocument& /*list*/, std::string_view /*sound*/) {}
  // Forgets every note: the list was loaded again, and the run's changes are made anew on it.
  virtual void ForgetNotes() {}
  // The list as the run leaves it, against the notes.
  virtual void ListChanged(const CSettingsDocument& /*after*/) {}
  // A change that the run meant to make and could not, as "what: why".
  virtual void Failed(const std::string& /*path*/, std::string_view /*what*/,
                      std::string_view /*why*/) {}
};

// What a run changed, or, previewed, would change, for the command line's report: one change a
// line, paths relative to the installation with "/" between folders, names as they stand on the
// disk. The order of the lines: the list restored, the entries added to [SoundList], the sound
// sections given the defaults, each value of the player's own set back to its default, the
// settings files created, the empty data files deleted, then one summary line. Only the values
// that the run sets are noted, never a copy of the whole list.
class CChangeReport : public CRunReport {
 public:
  // root: the installation root, ending with a backslash. verbose: the account of every
  // aircraft comes first, a line each.
  explicit CChangeReport(std::string root, bool verbose = false);

  void ListRestored(const std::string& path, const std::string& catalogPath) override;
  void ListNotRestored(const std::string& catalogPath, CatalogShortfall why) override;
  void AircraftGave(const AircraftAccount& account) override;
  void FileCreated(const std::string& path) override;
  void FileDeleted(const std::string& path) override;
  void NoteListEntry(const CSettingsDocument& list, std::string_view key) override;
  void NoteSoundSection(const CSettingsDocument& list, std::string_view sound) override;
  void ForgetNotes() override;
  void ListChanged(const CSettingsDocument& after) override;
  void Failed(const std::string& path, std::string_view what, std::string_view why) override;

  // The report's lines, each ending with a line break.
  std::string Text() const;
  // The failures, one line each, each once.
  const std::vector<std::string>& Failures() const { return m_failures; }

 private:
  std::string Relative(const std::string& path) const;
  std::string AccountLine(const AircraftAccount& account) const;

  // A sound's section as the run found it: each default parameter's value, if it had one.
  struct SectionNote {
    std::string name;  // as stored, or as the run is to make it
    std::vector<std::optional<std::string>> values;
  };

  std::string m_root;
  std::string m_rootOnDisk;  // as it stands on the disk, what Relative takes off every path
  bool m_verbose;
  // Why the catalog gave no list, for the line of a list created without the stock sounds.
  std::optional<std::string> m_shortfall;
  std::vector<std::string> m_accounts;
  // The [SoundList] entries that the run sets, by stored key, and what each held before.
  std::map<std::string, std::optional<std::string>, std::less<>> m_listNotes;
  std::vector<SectionNote> m_sectionNotes;  // in the order of the sounds' first registration
  std::set<std::string> m_notedSections;
  std::vector<std::string> m_restored;
  std::vector<std::string> m_added;
  std::vector<std::string> m_defaults;
  std::vector<std::string> m_resets;
  std::vector<std::string> m_created;
  std::vector<std::string> m_deleted;
  std::vector<std::string> m_failures;
};
