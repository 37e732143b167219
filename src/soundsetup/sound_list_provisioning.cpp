#include "soundsetup/sound_list_provisioning.h"

#include "catalog/catalog_archive.h"
#include "platform/file_find.h"

void ProvisionSoundList(const std::string& root, const RunMode& mode) {
  // Without a root the paths would name the working folder's files: some other installation.
  if (root.empty()) return;
  // Any entry of that name counts, a folder or an empty or damaged file included: the player's
  // sound list is never replaced, only a missing one restored.
  CFileFind finder;
  if (finder.FindFile(root + "flight\\soundlist.ini")) return;

  // The catalog writes the member as SOUNDLIST.INI; file names match without regard to case, so
  // that is the file the registration later loads as soundlist.ini.
  const std::string catalogPath = root + "flight\\flightdata.cat";
  CCatalogArchive archive;
  archive.Open(catalogPath);
  const int restored = mode.changes.RestoreList(archive, root + "flight\\");
  archive.Close();
  if (restored == 1) mode.report.ListRestored(root + "flight\\SOUNDLIST.INI", catalogPath);
}
