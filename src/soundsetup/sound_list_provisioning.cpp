#include "soundsetup/sound_list_provisioning.h"

#include "catalog/catalog_archive.h"
#include "platform/file_find.h"

void ProvisionSoundList(const std::string& root) { ProvisionSoundList(root, RunMode{}); }

std::optional<std::string> ProvisionSoundList(const std::string& root, const RunMode& mode) {
  // Without a root the paths would name the working folder's files: some other installation.
  if (root.empty()) return std::nullopt;
  // Any entry of that name counts, a folder or an empty or damaged file included: the player's
  // sound list is never replaced, only a missing one restored.
  const std::string listPath = root + "flight\\soundlist.ini";
  CFileFind finder;
  if (finder.FindFile(listPath)) return std::nullopt;

  // The catalog writes the member as SOUNDLIST.INI; file names match without regard to case, so
  // that is the file the registration later loads as soundlist.ini.
  const std::string catalogPath = root + "flight\\flightdata.cat";
  CCatalogArchive archive;
  archive.Open(catalogPath);
  std::optional<std::string> restored;
  if (mode.preview) {
    restored = archive.ReadMember("soundlist.ini");
  } else if (archive.Extract("soundlist.ini", root + "flight\\") == 1) {
    restored = std::string();
  }
  archive.Close();
  if (restored && mode.report != nullptr) {
    mode.report->ListRestored(mode.preview ? root + "flight\\SOUNDLIST.INI" : listPath,
                              catalogPath);
  }
  if (!mode.preview) return std::nullopt;
  return restored;
}
