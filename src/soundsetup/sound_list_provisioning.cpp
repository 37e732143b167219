#include "soundsetup/sound_list_provisioning.h"

#include "catalog/catalog_archive.h"
#include "platform/file_find.h"

namespace {

// Why the catalog at catalogPath, open in archive, gave no sound list.
CatalogShortfall WhyNoList(const CCatalogArchive& archive, const std::string& catalogPath) {
  CFileFind finder;
  if (!finder.FindFile(catalogPath)) return CatalogShortfall::kMissing;
  // A directory that cannot be read, or a member that cannot be read out of it.
  if (archive.Entries().empty() || archive.FindEntry(kCatalogListMember) != nullptr) {
    return CatalogShortfall::kDamaged;
  }
  return CatalogShortfall::kNoSoundList;
}

}  // namespace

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
  if (mode.changes.RestoreList(archive, root + "flight\\") == 1) {
    mode.report.ListRestored(root + "flight\\SOUNDLIST.INI", catalogPath);
  } else {
    mode.report.ListNotRestored(catalogPath, WhyNoList(archive, catalogPath));
  }
  archive.Close();
}
