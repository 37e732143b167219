#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// <windows.h> would rename CFileFind::FindNextFile in this file only.
#undef FindNextFile

#include "common/directory_search.h"
#include "platform/code_page.h"

namespace platform {

struct DirectorySearch::State {
  HANDLE handle = INVALID_HANDLE_VALUE;
};

namespace {

void TakeEntry(const WIN32_FIND_DATAA& data, FoundEntry& entry) {
  entry.name = data.cFileName;
  entry.attributes = data.dwFileAttributes;
}

}  // namespace

std::unique_ptr<DirectorySearch> DirectorySearch::Start(const std::string& searchText,
                                                        FoundEntry& first) {
  // The search names an entry; a text ending with a separator names none. A text that does not
  // fit the system's path buffer is refused as Windows refuses it, whatever Wine would allow.
  if (searchText.empty() || searchText.size() >= MAX_PATH) return nullptr;
  // The last character, not the last byte: the kanji 0x95 0x5C ends with no separator.
  std::size_t last = 0;
  for (std::size_t i = 0; i < searchText.size(); i += CharacterLength(searchText, i)) last = i;
  if (CharacterLength(searchText, last) == 1 &&
      (searchText[last] == '\\' || searchText[last] == '/')) {
    return nullptr;
  }
  WIN32_FIND_DATAA data;
  HANDLE handle = FindFirstFileA(searchText.c_str(), &data);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  TakeEntry(data, first);
  auto state = std::make_unique<State>();
  state->handle = handle;
  return std::unique_ptr<DirectorySearch>(new DirectorySearch(std::move(state)));
}

DirectorySearch::DirectorySearch(std::unique_ptr<State> state) : m_state(std::move(state)) {}

DirectorySearch::~DirectorySearch() {
  if (m_state && m_state->handle != INVALID_HANDLE_VALUE) FindClose(m_state->handle);
}

unsigned long DirectorySearch::AttributesOf(const FoundEntry& entry) { return entry.attributes; }

bool DirectorySearch::Next(FoundEntry& entry) {
  WIN32_FIND_DATAA data;
  if (!FindNextFileA(m_state->handle, &data)) return false;
  TakeEntry(data, entry);
  return true;
}

}  // namespace platform
