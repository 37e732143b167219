#include "settings/settings_storage.h"

#include <algorithm>
#include <cstring>

namespace settings_storage {

namespace {

std::unique_ptr<std::byte[]> NewBlock(std::size_t size) {
  return std::make_unique_for_overwrite<std::byte[]>(size);
}

}  // namespace

char* Blocks::NewBuffer(std::size_t size) {
  m_blocks.push_back(Block{NewBlock(size), size});
  return reinterpret_cast<char*>(m_blocks.back().bytes.get());
}

char* Blocks::GrowBuffer(char* buffer, std::size_t used, std::size_t size) {
  Block old = std::move(m_blocks.back());
  m_blocks.pop_back();
  char* const larger = NewBuffer(size);
  if (used > 0) std::memcpy(larger, buffer, used);
  return larger;
}

std::string_view Blocks::CopyText(std::string_view text) {
  if (text.empty()) return kEmptyText;
  char* copy = AllocateText(text.size());
  std::memcpy(copy, text.data(), text.size());
  return {copy, text.size()};
}

char* Blocks::AllocateText(std::size_t length) {
  char* text = static_cast<char*>(Allocate(length + 1, 1));
  text[length] = '\0';
  return text;
}

void Blocks::Release() {
  m_blocks.clear();
  m_blocks.shrink_to_fit();
  m_next = 0;
  m_end = 0;
  m_nextBlockSize = kFirstBlockSize;
}

void* Blocks::Allocate(std::size_t size, std::size_t alignment) {
  std::uintptr_t place = (m_next + alignment - 1) & ~(alignment - 1);
  if (m_next == 0 || place > m_end || size > m_end - place) {
    const std::size_t blockSize = std::max(m_nextBlockSize, size + alignment);
    m_blocks.push_back(Block{NewBlock(blockSize), blockSize});
    m_next = reinterpret_cast<std::uintptr_t>(m_blocks.back().bytes.get());
    m_end = m_next + blockSize;
    m_nextBlockSize = std::min(m_nextBlockSize * 2, kLargestBlockSize);
    place = (m_next + alignment - 1) & ~(alignment - 1);
  }
  m_next = place + size;
  return reinterpret_cast<void*>(place);
}

}  // namespace settings_storage
