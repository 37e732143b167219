#include "platform/file_find.h"

#include "common/directory_search.h"
#include "common/full_path.h"
#include "platform/code_page.h"

CFileFind::CFileFind() = default;
CFileFind::~CFileFind() { Close(); }

bool CFileFind::FindFile(const std::string& searchText) {
  Close();
  std::unique_ptr<platform::DirectorySearch> search =
      platform::DirectorySearch::Start(searchText, m_ahead);
  if (!search) return false;
  m_search = std::move(search);
  m_hasAhead = true;
  std::string full = platform::FullPathName(searchText);
  // The last separator character; a trail byte 0x5C of a double-byte character is none.
  std::size_t cut = std::string::npos;
  for (std::size_t i = 0; i < full.size(); i += platform::CharacterLength(full, i)) {
    if (full[i] == '\\' || full[i] == '/') cut = i;
  }
  // "D:\Sim\*.ini" gives "D:\Sim"; GetFilePath puts the separator back.
  m_folder = cut == std::string::npos ? std::string() : full.substr(0, cut);
  return true;
}

bool CFileFind::FindNextFile() {
  if (!m_search || !m_hasAhead) return false;
  m_current = std::move(m_ahead);
  m_hasCurrent = true;
  m_ahead = platform::FoundEntry{};
  m_hasAhead = m_search->Next(m_ahead);
  // False on the last entry too, which is still current and has to be handled by the caller: with
  // two matches the first call gives true and the second false.
  return m_hasAhead;
}

bool CFileFind::MatchesMask(unsigned long mask) const {
  if (!m_hasCurrent) return false;
  // A search lists whether each entry is a folder; the other bits cost a look at the entry each.
  const bool settled = (mask & ~FILE_ATTRIBUTE_DIRECTORY) == 0 || m_current.settledFrom.empty();
  // The costly lookup is made only when the mask asks for more than the folder bit and the entry
  // still has bits to settle.
  const unsigned long attributes =
      settled ? m_current.attributes : platform::DirectorySearch::AttributesOf(m_current);
  return (attributes & mask) != 0;
}

bool CFileFind::IsDots() const {
  return MatchesMask(FILE_ATTRIBUTE_DIRECTORY) && (m_current.name == "." || m_current.name == "..");
}

std::string CFileFind::GetFileName() const { return m_hasCurrent ? m_current.name : std::string(); }

std::string CFileFind::GetFilePath() const {
  const bool separated = !m_folder.empty() && (m_folder.back() == '\\' || m_folder.back() == '/');
  const std::string_view name =
      m_hasCurrent ? std::string_view(m_current.name) : std::string_view();
  // Made at its whole size at once (a scan asks for a path per folder it lists), with room for
  // the separator that a caller appends to a folder's path.
  std::string path;
  path.reserve(m_folder.size() + 1 + name.size() + 1);
  path.append(m_folder);
  if (!separated) path += '\\';
  path.append(name);
  return path;
}

void CFileFind::Close() {
  m_search.reset();
  m_folder.clear();
  m_current = m_ahead = platform::FoundEntry{};
  m_hasCurrent = m_hasAhead = false;
}
