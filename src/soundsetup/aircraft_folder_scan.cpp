#include "soundsetup/aircraft_folder_scan.h"

#include <cstddef>
#include <new>

#include "platform/file_find.h"

namespace {

// "*.*" matches every name, with a dot or without. The blank at the end is part of the text
// handed to the system, whose path rules drop it.
constexpr char kAircraftSearch[] = "Objects\\Aircraft\\*.* ";
// The classic path buffer holds 259 bytes of text. Windows refuses a longer search itself; Linux
// would list the folder, so the scan keeps the rule here and both builds find the same aircraft.
constexpr std::size_t kLongestSearchText = 259;

}  // namespace

void ScanAircraftFolders(const std::string& root,
                         const std::function<void(const std::string&)>& registerAircraft) {
  // Without a root the search would list the working folder's aircraft: some other installation.
  if (root.empty()) return;
  const std::string searchText = root + kAircraftSearch;
  if (searchText.size() > kLongestSearchText) return;
  CFileFind finder;
  if (!finder.FindFile(searchText)) return;
  // The search stays open while each aircraft is handled; a fetch that fails for any reason ends
  // the listing after the entry in hand.
  bool more = true;
  while (more) {
    more = finder.FindNextFile();
    if (!finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY) || finder.IsDots()) continue;
    // An aircraft whose files need more memory than is left is left alone; the next ones are
    // still registered.
    try {
      registerAircraft(finder.GetFilePath() + "\\");
    } catch (const std::bad_alloc&) {
    }
  }
}
