/*
 * Recognises a game installation by its folders, looked up with a file find.
 */
#include "soundsetup/game_installation.h"

#include "platform/file_find.h"

namespace {

bool IsFolder(const std::string& path) {
  CFileFind finder;
  if (!finder.FindFile(path)) return false;
  // The found entry's attributes can be read only after this call.
  finder.FindNextFile();
  return finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool HoldsGameFolders(const std::string& root) {
  return !root.empty() &&
         (IsFolder(GamePath(root, "flight")) || IsFolder(GamePath(root, kAircraftFolder)));
}
