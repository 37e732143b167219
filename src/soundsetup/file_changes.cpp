/*
 * Carries out a run's file changes in two ways: on the disk, or as answers that let the caller go
 * on while the disk stays as it is. The second way keeps one piece of state, the bytes of a
 * restored list, which RestoreList fills and LoadList then prefers to the disk.
 */
#include "soundsetup/file_changes.h"

#include "catalog/catalog_archive.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "settings/settings_document.h"
#include "settings/settings_reader.h"

int CMadeChanges::RestoreList(CCatalogArchive& archive, const std::string& folder) {
  return archive.Extract(kCatalogListMember, folder);
}

int CMadeChanges::LoadList(CSettingsDocument& list, const std::string& path,
                           SettingsFileLoad& loaded) {
  return list.Load(path, loaded);
}

bool CMadeChanges::ListHolds(const std::string& path, const SettingsFileContent& content) {
  return ReadSettingsFileContent(path) == content;
}

int CMadeChanges::SaveList(const CSettingsDocument& list, const std::string& path,
                           SettingsFileLoad& saved) {
  if (SaveSettingsFile(list, path, saved.content) != 1) return 0;
  // Identified after the save, so that it names the file that stands at path now.
  saved.identity = platform::IdentifyFile(path);
  return 1;
}

bool CMadeChanges::CreateEmptyFile(const std::string& path) {
  // modeNoTruncate keeps the content of a file that has come to stand at path in the meantime.
  CFile created;
  return created.Open(
      path, CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone);
}

bool CMadeChanges::RemoveFile(const std::string& path) { return platform::RemoveFile(path); }

int CRecordedChanges::RestoreList(CCatalogArchive& archive, const std::string& /*folder*/) {
  // A failed read leaves this empty, and the next load goes to the disk.
  m_restored = archive.ReadMember(kCatalogListMember);
  return m_restored ? 1 : 0;
}

int CRecordedChanges::LoadList(CSettingsDocument& list, const std::string& path,
                               SettingsFileLoad& loaded) {
  if (m_restored) {
    loaded.content = ContentOf(*m_restored);
    return ReadSettings(*m_restored, list);
  }
  // Asked first because Load would create a missing file, which a preview must not do. Where only
  // the folder exists, 1 is returned with list untouched, hence empty.
  if (platform::IdentifyFile(path)) return list.Load(path, loaded);
  // A missing list is created empty by the load, when its folder is there.
  CFileFind finder;
  if (!finder.FindFile(path.substr(0, path.find_last_of('\\')))) return 0;
  finder.FindNextFile();
  return finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

bool CRecordedChanges::ListHolds(const std::string& /*path*/,
                                 const SettingsFileContent& /*content*/) {
  return true;
}

int CRecordedChanges::SaveList(const CSettingsDocument& /*list*/, const std::string& /*path*/,
                               SettingsFileLoad& saved) {
  saved = SettingsFileLoad();
  return 1;
}

bool CRecordedChanges::CreateEmptyFile(const std::string& /*path*/) { return true; }

bool CRecordedChanges::RemoveFile(const std::string& /*path*/) { return true; }
