#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CSettingsDocument;

// What a run tells of the changes it makes, as it makes them (or, previewed, would make them). This
// one keeps nothing: the player's run without the command line tells nobody. CChangeReport keeps
// it for the command line's report.
class CRunReport {
 public:
  virtual ~CRunReport() = default;

  virtual void ListRestored(const std::string& /*path*/, const std::string& /*catalogPath*/) {}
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
  // root: the installation root, ending with a backslash.
  explicit CChangeReport(std::string root) : m_root(std::move(root)) {}

  void ListRestored(const std::string& path, const std::string& catalogPath) override;
  void FileCreated(const std::string& path) override;
  void FileDeleted(const std::string& path) override;
  void NoteListEntry(const CSettingsDocument& list, std::string_view key) override;
  void NoteSoundSection(const CSettingsDocument& list, std::string_view sound) override;
  void ForgetNotes() override;
  void ListChanged(const CSettingsDocument& after) override;
  void Failed(const std::string& path, std::string_view what, std::string_view why) override;

  // The report's lines, each ending with a line break.
  std::string Text() const;
  // The failures, one line each.
  const std::vector<std::string>& Failures() const { return m_failures; }

 private:
  std::string Relative(const std::string& path) const;

  // A sound's section as the run found it: each default parameter's value, if it had one.
  struct SectionNote {
    std::string name;  // as stored, or as the run is to make it
    std::vector<std::optional<std::string>> values;
  };

  std::string m_root;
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
