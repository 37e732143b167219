#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An open-addressing hash table of the numbers of records that lie in a list of the caller's,
// found by a hash of their names: the document's sections and the keys of its long sections, the
// sounds that the sound list holds. A slot holds 32 bits of the hash and a record's number, 8
// bytes where a sound list has hundreds of thousands of names; the table is at most seven eighths
// full, and the hashes in the slots let most probes pass without a look at a record. What makes
// two names the same is the caller's: matches(number) tells whether the record of that number has
// the name looked for, and equal names must have equal hashes.
class NameTable {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  // The number of the record entered under hash for which matches(number) holds, or kNone.
  template <typename Matches>
  std::uint32_t Find(std::size_t hash, Matches matches) const {
    if (m_slots.empty()) return kNone;
    return m_slots[Probe(static_cast<std::uint32_t>(hash), matches)].ref - 1;
  }

  // The number that Find gives, or else the one that make() returns (below kNone), entered under
  // hash.
  template <typename Matches, typename Make>
  std::uint32_t FindOrInsert(std::size_t hash, Matches matches, Make make) {
    if ((m_count + 1) * 8 > m_slots.size() * 7) Rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
    const auto shortHash = static_cast<std::uint32_t>(hash);
    Slot& slot = m_slots[Probe(shortHash, matches)];
    if (slot.ref == 0) {
      slot = Slot{shortHash, make() + 1};
      ++m_count;
    }
    return slot.ref - 1;
  }

  // Room for count more records before the table grows.
  void Reserve(std::size_t count) {
    std::size_t size = m_slots.empty() ? 16 : m_slots.size();
    while ((m_count + count) * 8 > size * 7) size *= 2;
    if (size > m_slots.size()) Rehash(size);
  }

  void Clear() {
    std::vector<Slot>().swap(m_slots);
    m_count = 0;
  }

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t ref;  // the record's number + 1; 0 in an empty slot
  };

  // The slot of the matching record, or the empty slot where it would go.
  template <typename Matches>
  std::size_t Probe(std::uint32_t hash, Matches matches) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = m_slots[i];
      if (slot.ref == 0 || (slot.hash == hash && matches(slot.ref - 1))) return i;
    }
  }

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
