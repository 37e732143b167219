/*
 * Reads and lists through CFile and CFileFind, and fills the fixture's temporary folder before
 * each test.
 */
#include "support/layer_fixture.h"

#include <cstdint>

#include "platform/file.h"
#include "platform/file_find.h"

namespace testing_support {

std::string ReadThroughLayer(const std::string& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return "<not opened>";
  std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
  if (file.Read(bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size())) {
    return "<short read>";
  }
  return bytes;
}

std::vector<std::string> ListThroughLayer(const std::string& searchText) {
  std::vector<std::string> names;
  CFileFind find;
  if (!find.FindFile(searchText)) return names;
  bool more = true;
  while (more) {
    // The result tells whether another entry follows the one GetFileName now names, so the last
    // name is still added after false.
    more = find.FindNextFile();
    names.push_back(find.GetFileName());
  }
  return names;
}

MixedCaseTree::MixedCaseTree() {
  WriteBytes(dir / "OBJECTS/aircraft/F16/F16.ini", "f16");
  WriteBytes(dir / "Flight/SoundList.INI", "list");
}

}  // namespace testing_support
