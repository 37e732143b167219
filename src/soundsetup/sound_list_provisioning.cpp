#include "soundsetup/sound_list_provisioning.h"

#include "catalog/catalog_archive.h"
#include "platform/file_find.h"

void ProvisionSoundList(const std::string& root) {
  // Without a root the paths would name the working folder's files: some other installation.
  if (root.empty()) return;
  // Any entry of that name counts, a folder or an empty or damaged file included: the player's
  // sound list is never replaced, only a missing one restored.
  CFileFind finder;
  if (finder.FindFile(root + "flight\\soundlist.ini")) return;

  // The catalog writes the member as SOUNDLIST.INI; file names match without regard to case, so
  // that is the file the registration later loads as soundlist.ini.
  CCatalogArchive archive;
  archive.Open(root + "flight\\flightdata.cat");
  archive.Extract("soundlist.ini", root + "flight\\");
  archive.Close();
}
