#include "settings/settings_storage.h"

#include <algorithm>
#include <cstring>

namespace settings_storage {

std::string_view Texts::Copy(std::string_view text) {
  if (text.empty()) return kEmptyText;
  char* const copy = Allocate(text.size());
  std::memcpy(copy, text.data(), text.size());
  return {copy, text.size()};
}

char* Texts::Allocate(std::size_t length) {
  if (length >= m_free) {
    // The block in use keeps the texts carved from it; a new one takes the next texts. The
    // buffers that Keep took lie among the blocks and are never carved from.
    const std::size_t size = std::max(m_nextBlockSize, length + 1);
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
    m_next = m_blocks.back().get();
    m_free = size;
    m_nextBlockSize = std::min(m_nextBlockSize * 2, kLargestBlockSize);
  }
  char* const text = m_next;
  text[length] = '\0';
  m_next += length + 1;
  m_free -= length + 1;
  return text;
}

void Texts::Release() {
  std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
  m_next = nullptr;
  m_free = 0;
  m_nextBlockSize = kFirstBlockSize;
}

}  // namespace settings_storage
