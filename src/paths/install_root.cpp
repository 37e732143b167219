#include "paths/install_root.h"

#include <utility>

#include "platform/code_page.h"
#include "platform/module_path.h"

namespace {

std::string& ChosenRoot() {
  static std::string chosen;
  return chosen;
}

// The root for a full folder path: with its closing backslash, in long form. When the system
// cannot give the long form, the folder as the system named it serves.
std::string RootOfFolderPath(std::string folder) {
  if (folder.empty()) return folder;
  // Multibyte-aware: the trail byte 0x5C of a double-byte character closes nothing.
  if (platform::FindLastChar(folder, '\\') != static_cast<std::ptrdiff_t>(folder.size()) - 1) {
    folder += '\\';
  }
  std::string longForm;
  if (platform::LongPathName(folder, longForm)) folder = std::move(longForm);
  return folder;
}

}  // namespace

void GetInstallRoot(std::string& root) {
  if (!ChosenRoot().empty()) {
    root = ChosenRoot();
    return;
  }
  // The executable's path and its long form are not limited to 260 bytes: a deeper installation
  // still gets its full folder path.
  root = platform::ModuleFilePath();
  const std::ptrdiff_t lastSeparator = platform::FindLastChar(root, '\\');
  root.resize(static_cast<std::size_t>(lastSeparator + 1));
  root = RootOfFolderPath(std::move(root));
}

platform::FolderLookup InstallRootOfFolder(const std::string& dir, std::string& root) {
  std::string folder;
  const platform::FolderLookup lookup = platform::FullFolderPath(dir, folder);
  if (lookup == platform::FolderLookup::kFolder) root = RootOfFolderPath(std::move(folder));
  return lookup;
}

void SetInstallRoot(std::string root) { ChosenRoot() = std::move(root); }
