#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// Where a settings document keeps its texts: the buffers of the files read in, whose texts are
// used where they lie, and blocks that the texts stored later are carved from. Blocks grow
// geometrically, so a document makes a number of allocations that grows with the logarithm of
// what it stores, not one per text. Everything lives until Release or destruction; nothing is
// freed one by one.
namespace settings_storage {

// Stored empty texts all point here, so every stored text is NUL-terminated.
inline constexpr char kEmptyText[] = "";

class Texts {
 public:
  Texts() = default;
  Texts(const Texts&) = delete;
  Texts& operator=(const Texts&) = delete;

  // Keeps buffer (a file's bytes, whose texts then lie there) until Release.
  void Keep(std::unique_ptr<char[]> buffer) { m_blocks.push_back(std::move(buffer)); }

  // A copy of text, NUL-terminated.
  std::string_view Copy(std::string_view text);
  // Room for length bytes and a NUL, which is already in place after them.
  char* Allocate(std::size_t length);

  // Gives up every block and buffer: every text handed out is gone.
  void Release();

 private:
  static constexpr std::size_t kFirstBlockSize = 4 * 1024;
  static constexpr std::size_t kLargestBlockSize = 256 * 1024;

  std::vector<std::unique_ptr<char[]>> m_blocks;  // the texts are carved from the newest block
  char* m_next = nullptr;                         // the free part of that block
  std::size_t m_free = 0;
  std::size_t m_nextBlockSize = kFirstBlockSize;
};

}  // namespace settings_storage
