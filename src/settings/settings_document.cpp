#include "settings/settings_document.h"

// The model's records, their storage and their lookups by name; the builder that a reader fills
// a document through.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <utility>

#include "platform/code_page.h"
#include "settings/settings_builder.h"
#include "settings/settings_storage.h"
#include "settings/settings_text.h"

using platform::CharacterLength;
using settings_storage::kEmptyText;
using settings_text::CutAtNul;
using settings_text::FoldAscii;

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;

// The eight bytes of word, all below 0x80, with the lower-case ASCII letters in upper case.
std::uint64_t FoldAsciiWord(std::uint64_t word) {
  const std::uint64_t aboveZ = word + kOnes * (0x7f - 'z');  // high bit set in bytes above 'z'
  const std::uint64_t fromA = word + kOnes * (0x80 - 'a');   // high bit set in bytes from 'a'
  return word - (((fromA & ~aboveZ) & kHighBits) >> 2);
}

std::uint64_t MixIn(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * kMultiplier;
  return hash ^ (hash >> 32);
}

std::size_t Finish(std::uint64_t hash) {
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9ull;
  hash ^= hash >> 32;
  return static_cast<std::size_t>(hash);
}

bool HoldsLineFeed(std::string_view text) {
  return !text.empty() && std::memchr(text.data(), '\n', text.size()) != nullptr;
}

// Whether a text handed in reads back as itself from the written form: as a section name (its
// header ends at the first ']'), a value (trimmed of blanks at either end) or a key (a value that
// also holds no '=' and ends in no byte that could lead a double-byte character and so take the
// '=' after it). None may hold a line end or the 0x1A that ends a file.
bool BreaksLines(std::string_view text) {
  return text.find_first_of("\r\n\x1a") != std::string_view::npos;
}
bool NameReadsBack(std::string_view name) {
  return !BreaksLines(name) && name.find(']') == std::string_view::npos;
}
bool ValueReadsBack(std::string_view value) {
  return value.empty() || (!BreaksLines(value) && !settings_text::IsBlank(value.front()) &&
                           !settings_text::IsBlank(value.back()));
}
bool KeyReadsBack(std::string_view key) {
  return key.empty() || (ValueReadsBack(key) && key.find('=') == std::string_view::npos &&
                         static_cast<unsigned char>(key.back()) < 0x80);
}

// Character by character, each as it is compared: ASCII letters folded, other single bytes as
// they are, a double-byte character after the code page's case mapping.
std::size_t HashNameByCharacter(std::string_view name, std::uint64_t hash) {
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = CharacterLength(name, i);
    if (length == 1) {
      hash = MixIn(hash, FoldAscii(static_cast<unsigned char>(name[i])));
    } else {
      for (const char c : platform::UpperCase(name.substr(i, length))) {
        hash = MixIn(hash, static_cast<unsigned char>(c) | 0x100u);
      }
    }
    i += length;
  }
  return Finish(hash);
}

std::uint64_t Load64(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

std::uint64_t Load32(const char* bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// A hash that two matching names share. Two names that match either both hold a byte of 0x80 or
// above or both do not, so the names of pure ASCII, nearly all of them, are hashed eight bytes
// at a time: whole words, then the last eight bytes of the name (overlapping the word before)
// with those already taken shifted out, and a short name in two overlapping halves. Every byte
// of the name is in some word, so none of 0x80 or above goes unnoticed.
std::size_t HashName(std::string_view name, std::uint64_t seed) {
  const std::uint64_t start = (seed * kMultiplier) ^ (name.size() + 1) * 0xd6e8feb86659fd93ull;
  std::uint64_t hash = start;
  const char* bytes = name.data();
  const std::size_t size = name.size();
  if (size >= 8) {
    std::size_t taken = 0;
    for (; taken + 8 <= size; taken += 8) {
      const std::uint64_t word = Load64(bytes + taken);
      if ((word & kHighBits) != 0) return HashNameByCharacter(name, start);
      hash = MixIn(hash, FoldAsciiWord(word));
    }
    if (taken < size) {
      const std::uint64_t word = Load64(bytes + size - 8) >> (8 * (8 - (size - taken)));
      if ((word & kHighBits) != 0) return HashNameByCharacter(name, start);
      hash = MixIn(hash, FoldAsciiWord(word));
    }
  } else if (size > 0) {
    std::uint64_t word;
    if (size >= 4) {
      word = Load32(bytes) | Load32(bytes + size - 4) << 32;
    } else {
      word = static_cast<unsigned char>(bytes[0]) |
             static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[size / 2])) << 8 |
             static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[size - 1])) << 16;
    }
    if ((word & kHighBits) != 0) return HashNameByCharacter(name, start);
    hash = MixIn(hash, FoldAsciiWord(word));
  }
  return Finish(hash);
}

}  // namespace

bool SettingsNamesMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (settings_text::SameBytes(a, b)) return true;
  for (std::size_t i = 0; i < a.size();) {
    const auto byteA = static_cast<unsigned char>(a[i]);
    const auto byteB = static_cast<unsigned char>(b[i]);
    if (((byteA | byteB) & 0x80) == 0) {
      if (FoldAscii(byteA) != FoldAscii(byteB)) return false;
      ++i;
      continue;
    }
    const std::size_t length = CharacterLength(a, i);
    if (CharacterLength(b, i) != length) return false;
    if (length == 1) {
      if (byteA != byteB) return false;
    } else {
      const std::string_view charA = a.substr(i, length);
      const std::string_view charB = b.substr(i, length);
      if (charA != charB && platform::UpperCase(charA) != platform::UpperCase(charB)) return false;
    }
    i += length;
  }
  return true;
}

// A section of up to this many entries is scanned for a key; beyond, its keys go into the index.
// Most sections are short (the ten parameters of a sound), and a short scan costs less than the
// hash of the key and a miss in a large table.
constexpr std::size_t kScannedSectionSize = 16;

// The bytes that the written form has beside the texts: "[", "]", CR LF and the empty line
// after it for a section; a blank, "=" and CR LF at most for an entry.
constexpr std::size_t kWrittenSectionBytes = 6;
constexpr std::size_t kWrittenEntryBytes = 4;

struct CSettingsDocument::EntryNode : SettingsEntryList::Node {};

struct CSettingsDocument::SectionNode : SettingsSectionList::Node {
  // Once the section outgrows scanning, the index of its keys by their case-folded hash; else
  // nullptr.
  settings_storage::NameIndex<EntryNode>* keys;
  // The entry that a lookup found last. Lookups often go through a section in order (the
  // registration reads the sound list entry by entry), so the entry after it is tried first.
  mutable const EntryNode* lastFound;
};

// Everything the document holds but its path: its texts and records in its blocks, the files
// read in, and the indexes.
struct CSettingsDocument::Storage {
  settings_storage::NameIndex<SectionNode> sections;
  // The key indexes of the long sections; a deque keeps each in its place.
  std::deque<settings_storage::NameIndex<EntryNode>> keyIndexes;
  // The section found last. Entries come in runs of one section, so this spares most section
  // lookups a hash; any section found stays the first match, since no two sections match.
  SectionNode* lastSection = nullptr;
  // Set when a text that may not read back as itself is stored, or a section without entries made.
  bool mayNotReadBack = false;
  // Set when a text holding an LF is stored; the writer then has to look for LFs in every text.
  bool lineFeeds = false;
  // About the size of the written form: what each section, entry and value added when it came,
  // and what a value grew by when it was set again.
  std::size_t writtenBound = 0;
  settings_storage::Blocks blocks;

  void Release() {
    sections.Clear();
    std::deque<settings_storage::NameIndex<EntryNode>>().swap(keyIndexes);
    lastSection = nullptr;
    mayNotReadBack = false;
    lineFeeds = false;
    writtenBound = 0;
    blocks.Release();
  }
};

CSettingsDocument::CSettingsDocument() : m_storage(std::make_unique<Storage>()) {}

CSettingsDocument::~CSettingsDocument() = default;

CSettingsDocument::SectionNode* CSettingsDocument::LookUpSection(std::string_view name) const {
  SectionNode* last = m_storage->lastSection;
  if (last != nullptr && settings_text::SameBytes(last->record.name, name)) return last;
  SectionNode* found = m_storage->sections.Find(HashName(name, 0), [name](const SectionNode& node) {
    return SettingsNamesMatch(node.record.name, name);
  });
  if (found != nullptr) m_storage->lastSection = found;
  return found;
}

CSettingsDocument::EntryNode* CSettingsDocument::LookUpEntry(const SectionNode* section,
                                                             std::string_view key) const {
  if (section == nullptr) return nullptr;
  if (section->lastFound != nullptr) {
    // No two keys of a section match, so a match is the one the search would find.
    auto* following = static_cast<EntryNode*>(section->lastFound->next);
    if (following != nullptr && SettingsNamesMatch(following->record.key(), key)) {
      section->lastFound = following;
      return following;
    }
  }
  EntryNode* found = nullptr;
  if (section->keys == nullptr) {
    for (auto* node = section->record.entries.m_first; node != nullptr; node = node->next) {
      if (SettingsNamesMatch(node->record.key(), key)) {
        found = static_cast<EntryNode*>(node);
        break;
      }
    }
  } else {
    found = section->keys->Find(HashName(key, 0), [key](const EntryNode& node) {
      return SettingsNamesMatch(node.record.key(), key);
    });
  }
  if (found != nullptr) section->lastFound = found;
  return found;
}

CSettingsDocument::SectionNode* CSettingsDocument::SectionFor(std::string_view name,
                                                              bool nameIsHeld) {
  SectionNode* last = m_storage->lastSection;
  if (last != nullptr && settings_text::SameBytes(last->record.name, name)) return last;
  SectionNode* made = m_storage->sections.FindOrInsert(
      HashName(name, 0),
      [name](const SectionNode& node) { return SettingsNamesMatch(node.record.name, name); },
      [this, name, nameIsHeld] {
        if (HoldsLineFeed(name)) m_storage->lineFeeds = true;  // a header may run over lines
        // A name read from a file reads back as itself.
        if (!nameIsHeld && !NameReadsBack(name)) m_storage->mayNotReadBack = true;
        m_storage->writtenBound += kWrittenSectionBytes + name.size();
        SectionNode* node = m_storage->blocks.NewNode(SectionNode{
            {SettingsSection{m_storage->blocks.HeldOrCopied(name, nameIsHeld), {}}, nullptr},
            nullptr,
            nullptr});
        m_sections.Append(node);
        return node;
      });
  m_storage->lastSection = made;
  return made;
}

CSettingsDocument::EntryNode* CSettingsDocument::EntryFor(SectionNode* section,
                                                          std::string_view key, bool keyIsHeld) {
  auto make = [this, section, key, keyIsHeld] {
    if (!keyIsHeld && !KeyReadsBack(key)) m_storage->mayNotReadBack = true;
    // A key read from a file ends at its line's end, so only one handed in may hold an LF.
    if (!keyIsHeld && HoldsLineFeed(key)) m_storage->lineFeeds = true;
    m_storage->writtenBound += kWrittenEntryBytes + key.size();
    EntryNode* node = m_storage->blocks.NewNode(
        EntryNode{{SettingsEntry(m_storage->blocks.HeldOrCopied(key, keyIsHeld).data(), kEmptyText),
                   nullptr}});
    section->record.entries.Append(node);
    return node;
  };
  if (section->keys == nullptr) {
    if (EntryNode* found = LookUpEntry(section, key)) return found;
    if (section->record.entries.size() < kScannedSectionSize) return make();
    // The section outgrows scanning: from now on its keys are found through an index of its own.
    section->keys = &m_storage->keyIndexes.emplace_back();
    for (auto* node = section->record.entries.m_first; node != nullptr; node = node->next) {
      auto* entry = static_cast<EntryNode*>(node);
      section->keys->FindOrInsert(
          HashName(entry->record.key(), 0), [](const EntryNode&) { return false; },
          [entry] { return entry; });
    }
  }
  return section->keys->FindOrInsert(
      HashName(key, 0),
      [key](const EntryNode& node) { return SettingsNamesMatch(node.record.key(), key); }, make);
}

void CSettingsDocument::StoreValue(EntryNode& entry, std::string_view value) {
  // Setting the value that an entry holds changes nothing (a sound's defaults, set again for every
  // aircraft that uses it, mostly are).
  const std::string_view stored = entry.record.value();
  if (settings_text::SameBytes(value, stored)) return;
  if (!ValueReadsBack(value)) m_storage->mayNotReadBack = true;
  if (HoldsLineFeed(value)) m_storage->lineFeeds = true;
  if (value.size() > stored.size()) m_storage->writtenBound += value.size() - stored.size();
  if (value.empty()) {
    entry.record.m_value = kEmptyText;
  } else if (value.size() <= stored.size()) {
    // The stored value's bytes are the document's own (an empty one has none), so one that fits
    // is written over them; it may be a part of the value it replaces.
    char* storage = const_cast<char*>(stored.data());
    std::memmove(storage, value.data(), value.size());
    storage[value.size()] = '\0';
  } else {
    entry.record.m_value = m_storage->blocks.CopyText(value).data();
  }
}

void CSettingsDocument::TakeHeldValue(EntryNode& entry, std::string_view value) {
  // The value's bytes are its own, so a later value that fits may be written over them.
  entry.record.m_value = value.empty() ? kEmptyText : value.data();
}

std::string_view CSettingsDocument::GetValue(std::string_view section, std::string_view key,
                                             std::string_view def) const {
  const EntryNode* entry = LookUpEntry(LookUpSection(CutAtNul(section)), CutAtNul(key));
  return entry != nullptr ? entry->record.value() : CutAtNul(def);
}

void CSettingsDocument::SetValue(std::string_view section, std::string_view key,
                                 std::string_view value) {
  SectionNode& node = *SectionFor(CutAtNul(section));
  StoreValue(*EntryFor(&node, CutAtNul(key)), CutAtNul(value));
}

char* SettingsDocumentBuilder::NewBuffer(std::size_t size) {
  // Sounds of the sound list take about this many bytes each, with their entry in the list; a
  // guess at the sections to come spares their index most of its growing. A file far larger than
  // any sound list gets no more room ahead than the largest list needs: it may hold few names.
  constexpr std::size_t kBytesPerSound = 256;
  constexpr std::size_t kMostNamesAhead = 64 * 1024;
  const std::size_t names = std::min(size / kBytesPerSound, kMostNamesAhead);
  m_document.m_storage->sections.Reserve(names);
  return m_document.m_storage->blocks.NewBuffer(size);
}

char* SettingsDocumentBuilder::GrowBuffer(char* bytes, std::size_t used, std::size_t size) {
  return m_document.m_storage->blocks.GrowBuffer(bytes, used, size);
}

void SettingsDocumentBuilder::AppendEntries(std::string_view sectionName,
                                            std::span<const ReadEntry> entries) {
  CSettingsDocument::Storage& storage = *m_document.m_storage;
  CSettingsDocument::SectionNode* const section = m_document.SectionFor(sectionName, true);
  std::size_t written = 0;  // what the entries add to the written form
  for (const ReadEntry& read : entries) {
    const std::string_view key = read.key;
    const std::string_view value = read.value;
    if (!read.readsBack) storage.mayNotReadBack = true;
    CSettingsDocument::EntryNode* const entry = m_document.EntryFor(section, key, true);
    const std::size_t stored = entry->record.value().size();
    if (value.size() > stored) written += value.size() - stored;
    CSettingsDocument::TakeHeldValue(*entry, value);
  }
  storage.writtenBound += written;
}

void SettingsDocumentBuilder::MarkMayNotReadBack() { m_document.m_storage->mayNotReadBack = true; }

bool CSettingsDocument::MayHoldLineFeeds() const { return m_storage->lineFeeds; }

bool CSettingsDocument::MayNotReadBack() const { return m_storage->mayNotReadBack; }

std::size_t CSettingsDocument::WrittenSizeBound() const { return m_storage->writtenBound; }

void CSettingsDocument::Clear() {
  m_sections = SettingsSectionList();
  m_storage->Release();
}

const SettingsEntryList* CSettingsDocument::FindSection(std::string_view section) const {
  const SettingsSection* record = FindSectionRecord(section);
  return record != nullptr ? &record->entries : nullptr;
}

const SettingsSection* CSettingsDocument::FindSectionRecord(std::string_view section) const {
  const SectionNode* node = LookUpSection(CutAtNul(section));
  return node != nullptr ? &node->record : nullptr;
}

const SettingsEntry* CSettingsDocument::FindEntry(std::string_view section,
                                                  std::string_view key) const {
  const EntryNode* node = LookUpEntry(LookUpSection(CutAtNul(section)), CutAtNul(key));
  return node != nullptr ? &node->record : nullptr;
}

const SettingsEntryList& CSettingsDocument::FindOrCreateSection(std::string_view section) {
  const SettingsEntryList& entries = SectionFor(CutAtNul(section))->record.entries;
  // Written, a section without entries is a header alone, which makes no section when read.
  if (entries.empty()) m_storage->mayNotReadBack = true;
  return entries;
}

const SettingsEntry& CSettingsDocument::FindOrCreateEntry(std::string_view section,
                                                          std::string_view key) {
  return EntryFor(SectionFor(CutAtNul(section)), CutAtNul(key))->record;
}
