#pragma once

#include <optional>
#include <string>

#include "settings/settings_file.h"

class CCatalogArchive;
class CSettingsDocument;

// The member of the game's catalog that holds its stock sound list.
inline constexpr char kCatalogListMember[] = "soundlist.ini";

// Every change that a run makes to the installation's files, and the reads of what those changes
// leave behind: the sound list restored from the catalog, loaded, looked at again and saved; a
// missing aircraft settings file created empty; an empty data file deleted. The player's run makes
// them (CMadeChanges); a preview hands the phases CRecordedChanges instead, which writes nothing
// and reads on as if it had, so that the phases run the same steps either way.
class CFileChanges {
 public:
  virtual ~CFileChanges() = default;

  // The catalog's sound list written out into folder (a folder path ending with a backslash) as
  // the catalog names it, SOUNDLIST.INI, all or nothing. 1 when it was.
  virtual int RestoreList(CCatalogArchive& archive, const std::string& folder) = 0;
  // Loads the list at path into list, a fresh document, as CSettingsDocument::Load does: a
  // missing file whose folder exists is created empty. loaded gets what the load took, and which
  // file it opened (none when it opened none).
  virtual int LoadList(CSettingsDocument& list, const std::string& path,
                       SettingsFileLoad& loaded) = 0;
  // True when the list at path still holds content: no other program changed it.
  virtual bool ListHolds(const std::string& path, const SettingsFileContent& content) = 0;
  // Saves list to path, all or nothing. 1 on success, with saved set to what the file holds then
  // and which file that is (none when no file on the disk holds it); 0 when the file was left as
  // it was.
  virtual int SaveList(const CSettingsDocument& list, const std::string& path,
                       SettingsFileLoad& saved) = 0;
  // The missing file at path created empty. True when it was.
  virtual bool CreateEmptyFile(const std::string& path) = 0;
  // The file at path deleted (never a folder, never a read-only file). True when it was.
  virtual bool RemoveFile(const std::string& path) = 0;
};

// The changes made, on the disk.
class CMadeChanges final : public CFileChanges {
 public:
  int RestoreList(CCatalogArchive& archive, const std::string& folder) override;
  int LoadList(CSettingsDocument& list, const std::string& path, SettingsFileLoad& loaded) override;
  bool ListHolds(const std::string& path, const SettingsFileContent& content) override;
  int SaveList(const CSettingsDocument& list, const std::string& path,
               SettingsFileLoad& saved) override;
  bool CreateEmptyFile(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
};

// A preview's changes: nothing is written, created or deleted, and each change counts as made.
// A restored list is kept in memory, and a load of the list reads it from there; a missing list is
// loaded as the empty file its load would create; no other program changes the list while it is
// previewed; a saved list lies in no file on the disk.
class CRecordedChanges final : public CFileChanges {
 public:
  int RestoreList(CCatalogArchive& archive, const std::string& folder) override;
  int LoadList(CSettingsDocument& list, const std::string& path, SettingsFileLoad& loaded) override;
  bool ListHolds(const std::string& path, const SettingsFileContent& content) override;
  int SaveList(const CSettingsDocument& list, const std::string& path,
               SettingsFileLoad& saved) override;
  bool CreateEmptyFile(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;

 private:
  std::optional<std::string> m_restored;  // the bytes that the restore would have written
};
