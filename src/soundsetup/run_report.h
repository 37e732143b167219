#pragma once

#include <string>
#include <string_view>
#include <vector>

class CSettingsDocument;

// What a run changed, or, previewed, would change, for the command line's report: one change a
// line, paths relative to the installation with "/" between folders, names as they stand on the
// disk. The order of the lines: the list restored, the entries added to [SoundList], the sound
// sections given the defaults, each value of the player's own set back to its default, the
// settings files created, the empty data files deleted, then one summary line.
class CRunReport {
 public:
  // root: the installation root, ending with a backslash.
  explicit CRunReport(std::string root) : m_root(std::move(root)) {}

  void ListRestored(const std::string& path, const std::string& catalogPath);
  void FileCreated(const std::string& path);
  void FileDeleted(const std::string& path);
  // The list as the run found it (after a restore) and as it leaves it; sounds, the present sounds
  // that the run registered, in order.
  void ListChanged(const CSettingsDocument& before, const CSettingsDocument& after,
                   const std::vector<std::string>& sounds);
  // A change that the run meant to make and could not, as "what: why".
  void Failed(const std::string& path, std::string_view what, std::string_view why);

  // The report's lines, each ending with a line break.
  std::string Text() const;
  // The failures, one line each.
  const std::vector<std::string>& Failures() const { return m_failures; }

 private:
  std::string Relative(const std::string& path) const;

  std::string m_root;
  std::vector<std::string> m_restored;
  std::vector<std::string> m_added;
  std::vector<std::string> m_defaults;
  std::vector<std::string> m_resets;
  std::vector<std::string> m_created;
  std::vector<std::string> m_deleted;
  std::vector<std::string> m_failures;
};

// How a run goes: as the player's run, or previewed (nothing written, created or deleted), and
// whether its changes are reported.
struct RunMode {
  bool preview = false;
  CRunReport* report = nullptr;
};
