#include "soundsetup/sound_list_provisioning.h"

#include <optional>
#include <utility>

#include "catalog/catalog_archive.h"
#include "platform/file_find.h"
#include "soundsetup/game_installation.h"
#include "soundsetup/run_report.h"
#include "soundsetup/staged_installation.h"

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

void ProvisionSoundList(const std::string& root, CStagedInstallation& installation,
                        CRunReport& report) {
  // Any entry of that name counts, a folder or an empty or damaged file included: the player's
  // sound list is never replaced, only a missing one restored.
  if (installation.Exists(GamePath(root, kSoundListFile))) return;

  // The catalog names the member SOUNDLIST.INI when it writes it out; file names match without
  // regard to case, so that is the file the registration later loads as soundlist.ini.
  const std::string catalogPath = GamePath(root, kCatalogFile);
  const std::string restoredPath = GamePath(root, kRestoredListFile);
  CCatalogArchive archive;
  archive.Open(catalogPath);
  std::optional<std::string> list = archive.ReadMember(kCatalogListMember);
  if (list && installation.Create(restoredPath, std::move(*list))) {
    report.ListRestored(restoredPath, catalogPath);
  } else {
    report.ListNotRestored(catalogPath, WhyNoList(archive, catalogPath));
  }
  archive.Close();
}
