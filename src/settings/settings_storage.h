#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Where a settings document holds what it stores: its texts and records in a few large blocks,
// and the indexes that find its records by name.
namespace settings_storage {

// Stored empty texts all point here, so every stored text is NUL-terminated.
inline constexpr char kEmptyText[] = "";

// Texts and records carved from a few blocks that grow geometrically (so a load makes a number of
// allocations that grows with the logarithm of the file's size, not one per entry), and the
// buffers of the files read in, whose texts are used where they lie. Everything lives until
// Release or destruction; nothing is freed one by one.
class Blocks {
 public:
  Blocks() = default;
  ~Blocks() = default;
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;

  // Room for size bytes of a file read in.
  char* NewBuffer(std::size_t size);
  // REQUIRES: buffer is the room that NewBuffer gave last, and used is at most its size and at
  // most size. Room for size bytes, beginning with the first used bytes of buffer, which it
  // replaces: the old block is given up once its bytes are copied, so that no more than the two
  // are ever held for one file.
  char* GrowBuffer(char* buffer, std::size_t used, std::size_t size);

  // text itself when held (it lies in these blocks already), or else a copy.
  std::string_view HeldOrCopied(std::string_view text, bool held) {
    if (!held) return CopyText(text);
    return text.empty() ? std::string_view(kEmptyText) : text;
  }
  // A copy of text, NUL-terminated.
  std::string_view CopyText(std::string_view text);
  // Room for length bytes and a NUL, which is already in place after them.
  char* AllocateText(std::size_t length);

  // Room for size bytes aligned to alignment (a power of two), for records that are never
  // destroyed one by one: they go with their blocks.
  void* Allocate(std::size_t size, std::size_t alignment);

  // Gives up every block: every text, record and buffer handed out is gone.
  void Release();

 private:
  struct Block {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t size;
  };

  static constexpr std::size_t kFirstBlockSize = 4 * 1024;
  static constexpr std::size_t kLargestBlockSize = 256 * 1024;

  std::vector<Block> m_blocks;  // the newest block that texts and records are carved from last
  std::uintptr_t m_next = 0;    // the free part of that block
  std::uintptr_t m_end = 0;
  std::size_t m_nextBlockSize = kFirstBlockSize;
};

// An open-addressing hash table of records by the hash of their case-folded name. A slot holds 32
// bits of the hash and the record's number in the list that it indexes, nothing more: 8 bytes
// where a sound list has hundreds of thousands of names. It is at most seven eighths full: the
// hashes in the slots let most probes pass without a look at a record.
class NameIndex {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  // The number of the record whose slot has hash and for which matches(number) holds, or kNone.
  template <typename Matches>
  std::uint32_t Find(std::size_t hash, Matches matches) const {
    if (m_slots.empty()) return kNone;
    return m_slots[Probe(Short(hash), matches)].ref - 1;
  }

  // The number that Find gives, or else the one that make() returns (below kNone), entered under
  // hash.
  template <typename Matches, typename Make>
  std::uint32_t FindOrInsert(std::size_t hash, Matches matches, Make make) {
    if ((m_count + 1) * 8 > m_slots.size() * 7) Grow();
    const std::uint32_t shortHash = Short(hash);
    Slot& slot = m_slots[Probe(shortHash, matches)];
    if (slot.ref == 0) {
      const std::uint32_t number = make();
      slot = Slot{shortHash, number + 1};
      ++m_count;
    }
    return slot.ref - 1;
  }

  void Clear() {
    std::vector<Slot>().swap(m_slots);
    m_count = 0;
  }

  // Room for count more records before the table grows.
  void Reserve(std::size_t count) {
    if (count == 0) return;
    std::size_t size = m_slots.empty() ? 16 : m_slots.size();
    while ((m_count + count) * 8 > size * 7) size *= 2;
    if (size > m_slots.size()) Rehash(size);
  }

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t ref;  // the record's number + 1; 0 in an empty slot
  };

  static std::uint32_t Short(std::size_t hash) { return static_cast<std::uint32_t>(hash); }

  // The slot of the matching record, or the empty slot where it would go.
  template <typename Matches>
  std::size_t Probe(std::uint32_t hash, Matches matches) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = m_slots[i];
      if (slot.ref == 0 || (slot.hash == hash && matches(slot.ref - 1))) return i;
    }
  }

  void Grow() { Rehash(m_slots.empty() ? 16 : m_slots.size() * 2); }

  void Rehash(std::size_t size) {
    std::vector<Slot> old(size, Slot{0, 0});
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
      if (slot.ref == 0) continue;
      std::size_t i = slot.hash & mask;
      while (m_slots[i].ref != 0) i = (i + 1) & mask;
      m_slots[i] = slot;
    }
  }

  std::vector<Slot> m_slots;  // a power of two in size, at most seven eighths full
  std::size_t m_count = 0;
};

}  // namespace settings_storage
