#include "settings/settings_document.h"

// The model's records, their storage and their lookups by name; the builder that a reader fills
// a document through.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <utility>

#include "platform/code_page.h"
#include "settings/settings_builder.h"
#include "settings/settings_storage.h"
#include "settings/settings_text.h"

using platform::CharacterLength;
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

// The most records that a list holds: each has a number of 32 bits, and none is the index's mark
// of no record.
constexpr std::uint32_t kMostRecords = settings_storage::NameIndex::kNone;

// The text of an entry whose key and value are both empty.
constexpr char kEmptyEntry[2] = {'\0', '\0'};

// What a section has beyond its record once it outgrows it: the table of its chunks of entries
// and, once it outgrows scanning, the index of its keys by their numbers.
struct CSettingsDocument::SectionExtras : SettingsEntryList::Chunks {
  std::vector<SettingsEntry*> chunks;
  settings_storage::NameIndex keys;
  bool indexed = false;
};

// Everything the document holds but its path: its texts and records in its blocks, the files
// read in, and the indexes.
struct CSettingsDocument::Storage {
  settings_storage::NameIndex sections;
  // The table of chunks of pointers to the sections, which the section list reads.
  std::vector<SettingsSection**> sectionChunks;
  // The extras of the sections that outgrew their records; a deque keeps each in its place.
  std::deque<SectionExtras> extras;
  // The section found last. Entries come in runs of one section, so this spares most section
  // lookups a hash; any section found stays the first match, since no two sections match.
  SettingsSection* lastSection = nullptr;
  // The entry that a lookup found last, by its section and number. Lookups often go through a
  // section in order (the registration reads the sound list entry by entry, and sets a sound's
  // parameters one after the other), so the entry after it is tried first.
  const SettingsSection* lastEntrySection = nullptr;
  std::uint32_t lastEntry = 0;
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
    std::vector<SettingsSection**>().swap(sectionChunks);
    std::deque<SectionExtras>().swap(extras);
    lastSection = nullptr;
    lastEntrySection = nullptr;
    lastEntry = 0;
    mayNotReadBack = false;
    lineFeeds = false;
    writtenBound = 0;
    blocks.Release();
  }

  bool Indexed(const SettingsEntryList& entries) const {
    return entries.m_chunks != nullptr &&
           static_cast<const SectionExtras*>(entries.m_chunks)->indexed;
  }

  // The text of a new entry: key, a NUL, value and a NUL, copied.
  const char* NewEntryText(std::string_view key, std::string_view value) {
    if (key.empty() && value.empty()) return kEmptyEntry;
    char* const text = blocks.AllocateText(key.size() + 1 + value.size());
    if (!key.empty()) std::memcpy(text, key.data(), key.size());
    text[key.size()] = '\0';
    if (!value.empty()) std::memcpy(text + key.size() + 1, value.data(), value.size());
    return text;
  }
};

CSettingsDocument::CSettingsDocument() : m_storage(std::make_unique<Storage>()) {}

CSettingsDocument::~CSettingsDocument() = default;

SettingsSection* CSettingsDocument::LookUpSection(std::string_view name) const {
  SettingsSection* last = m_storage->lastSection;
  if (last != nullptr && settings_text::SameBytes(last->name, name)) return last;
  const std::uint32_t found =
      m_storage->sections.Find(HashName(name, 0), [this, name](std::uint32_t number) {
        return SettingsNamesMatch(m_sections.At(number).name, name);
      });
  if (found == settings_storage::NameIndex::kNone) return nullptr;
  SettingsSection* section = const_cast<SettingsSection*>(&m_sections.At(found));
  m_storage->lastSection = section;
  return section;
}

SettingsEntry* CSettingsDocument::LookUpEntry(const SettingsSection* section,
                                              std::string_view key) const {
  if (section == nullptr) return nullptr;
  Storage& storage = *m_storage;
  const SettingsEntryList& entries = section->entries;
  if (storage.lastEntrySection == section) {
    // No two keys of a section match, so a match is the one the search would find.
    const std::uint32_t following = storage.lastEntry + 1;
    if (following < entries.m_size && SettingsNamesMatch(entries.At(following).key(), key)) {
      storage.lastEntry = following;
      return const_cast<SettingsEntry*>(&entries.At(following));
    }
  }
  std::uint32_t found = settings_storage::NameIndex::kNone;
  if (!storage.Indexed(entries)) {
    for (std::uint32_t number = 0; number < entries.m_size; ++number) {
      if (SettingsNamesMatch(entries.At(number).key(), key)) {
        found = number;
        break;
      }
    }
  } else {
    found = static_cast<const SectionExtras*>(entries.m_chunks)
                ->keys.Find(HashName(key, 0), [&entries, key](std::uint32_t number) {
                  return SettingsNamesMatch(entries.At(number).key(), key);
                });
  }
  if (found == settings_storage::NameIndex::kNone) return nullptr;
  storage.lastEntrySection = section;
  storage.lastEntry = found;
  return const_cast<SettingsEntry*>(&entries.At(found));
}

SettingsSection* CSettingsDocument::SectionFor(std::string_view name, bool nameIsHeld,
                                               std::uint32_t runCapacity) {
  Storage& storage = *m_storage;
  SettingsSection* last = storage.lastSection;
  if (last != nullptr && settings_text::SameBytes(last->name, name)) return last;
  const std::uint32_t number = storage.sections.FindOrInsert(
      HashName(name, 0),
      [this, name](std::uint32_t candidate) {
        return SettingsNamesMatch(m_sections.At(candidate).name, name);
      },
      [this, &storage, name, nameIsHeld, runCapacity] {
        const std::uint32_t made = m_sections.m_size;
        if (made == kMostRecords) throw std::bad_alloc();
        if (made % SettingsSectionList::kChunkSize == 0) {
          storage.sectionChunks.push_back(static_cast<SettingsSection**>(
              storage.blocks.Allocate(SettingsSectionList::kChunkSize * sizeof(SettingsSection*),
                                      alignof(SettingsSection*))));
          m_sections.m_table = storage.sectionChunks.data();
        }
        const std::string_view stored = storage.blocks.HeldOrCopied(name, nameIsHeld);
        // The record, with room after it for its first entries.
        void* const place = storage.blocks.Allocate(
            sizeof(SettingsSection) + std::size_t{runCapacity} * sizeof(SettingsEntry),
            alignof(SettingsSection));
        auto* const section = new (place) SettingsSection{stored, SettingsEntryList(runCapacity)};
        storage.sectionChunks.back()[made % SettingsSectionList::kChunkSize] = section;
        ++m_sections.m_size;
        if (HoldsLineFeed(name)) storage.lineFeeds = true;  // a header may run over lines
        // A name read from a file reads back as itself.
        if (!nameIsHeld && !NameReadsBack(name)) storage.mayNotReadBack = true;
        storage.writtenBound += kWrittenSectionBytes + name.size();
        return made;
      });
  SettingsSection* section = const_cast<SettingsSection*>(&m_sections.At(number));
  storage.lastSection = section;
  return section;
}

CSettingsDocument::SectionExtras& CSettingsDocument::ExtrasOf(SettingsEntryList& entries) {
  if (entries.m_chunks == nullptr) entries.m_chunks = &m_storage->extras.emplace_back();
  return static_cast<SectionExtras&>(*entries.m_chunks);
}

SettingsEntry* CSettingsDocument::Append(SettingsEntryList& entries, const char* text) {
  const std::uint32_t number = entries.m_size;
  if (number == kMostRecords) throw std::bad_alloc();
  std::byte* place;
  if (number < entries.m_runCapacity) {
    place = static_cast<std::byte*>(entries.Run()) + std::size_t{number} * sizeof(SettingsEntry);
  } else {
    SectionExtras& extras = ExtrasOf(entries);
    const std::uint32_t beyond = number - entries.m_runCapacity;
    if (beyond % SettingsEntryList::kChunkSize == 0) {
      extras.chunks.push_back(static_cast<SettingsEntry*>(m_storage->blocks.Allocate(
          SettingsEntryList::kChunkSize * sizeof(SettingsEntry), alignof(SettingsEntry))));
      extras.table = extras.chunks.data();
    }
    place = reinterpret_cast<std::byte*>(extras.chunks.back()) +
            std::size_t{beyond % SettingsEntryList::kChunkSize} * sizeof(SettingsEntry);
  }
  SettingsEntry* const entry = new (place) SettingsEntry(text);
  ++entries.m_size;
  return entry;
}

void CSettingsDocument::IndexKeys(SettingsSection& section) {
  SettingsEntryList& entries = section.entries;
  SectionExtras& extras = ExtrasOf(entries);
  extras.keys.Reserve(entries.m_size + 1);
  for (std::uint32_t number = 0; number < entries.m_size; ++number) {
    extras.keys.FindOrInsert(
        HashName(entries.At(number).key(), 0), [](std::uint32_t) { return false; },
        [number] { return number; });
  }
  extras.indexed = true;
}

template <typename MakeText>
SettingsEntry* CSettingsDocument::EntryFor(SettingsSection* section, std::string_view key,
                                           bool keyIsHeld, MakeText makeText, bool& made) {
  made = false;
  SettingsEntryList& entries = section->entries;
  auto make = [this, &entries, key, keyIsHeld, &makeText, &made] {
    SettingsEntry* const entry = Append(entries, makeText());
    made = true;
    if (!keyIsHeld && !KeyReadsBack(key)) m_storage->mayNotReadBack = true;
    // A key read from a file ends at its line's end, so only one handed in may hold an LF.
    if (!keyIsHeld && HoldsLineFeed(key)) m_storage->lineFeeds = true;
    m_storage->writtenBound += kWrittenEntryBytes + key.size();
    return entry;
  };
  if (!m_storage->Indexed(entries)) {
    if (SettingsEntry* found = LookUpEntry(section, key)) return found;
    if (entries.m_size < kScannedSectionSize) return make();
    // The section outgrows scanning: from now on its keys are found through an index of its own.
    IndexKeys(*section);
  }
  const std::uint32_t number =
      static_cast<SectionExtras*>(entries.m_chunks)
          ->keys.FindOrInsert(
              HashName(key, 0),
              [&entries, key](std::uint32_t candidate) {
                return SettingsNamesMatch(entries.At(candidate).key(), key);
              },
              [&entries, &make] {
                make();
                return entries.m_size - 1;
              });
  return const_cast<SettingsEntry*>(&entries.At(number));
}

void CSettingsDocument::NoteValue(std::string_view value, std::size_t replaced) {
  if (!ValueReadsBack(value)) m_storage->mayNotReadBack = true;
  if (HoldsLineFeed(value)) m_storage->lineFeeds = true;
  if (value.size() > replaced) m_storage->writtenBound += value.size() - replaced;
}

void CSettingsDocument::StoreValue(SettingsEntry& entry, std::string_view value) {
  // Setting the value that an entry holds changes nothing (a sound's defaults, set again for every
  // aircraft that uses it, mostly are).
  const std::string_view stored = entry.value();
  if (settings_text::SameBytes(value, stored)) return;
  NoteValue(value, stored.size());
  if (value.size() <= stored.size()) {
    // The stored value's bytes are the document's own (an empty one, which has none, is never
    // longer than the value), so one that fits is written over them; it may be a part of the value
    // it replaces.
    char* storage = const_cast<char*>(stored.data());
    std::memmove(storage, value.data(), value.size());
    storage[value.size()] = '\0';
  } else {
    // A fresh text of the key as stored and the value; the old one stays as it was.
    entry.m_text = m_storage->NewEntryText(entry.key(), value);
  }
}

std::string_view CSettingsDocument::GetValue(std::string_view section, std::string_view key,
                                             std::string_view def) const {
  key = CutAtNul(key);
  const SettingsEntry* entry = LookUpEntry(LookUpSection(CutAtNul(section)), key);
  // A matching key is of the same length, so the value begins right after it and its NUL.
  return entry != nullptr ? std::string_view(entry->m_text + key.size() + 1) : CutAtNul(def);
}

void CSettingsDocument::SetValue(std::string_view section, std::string_view key,
                                 std::string_view value) {
  SettingsSection& node = *SectionFor(CutAtNul(section));
  key = CutAtNul(key);
  value = CutAtNul(value);
  bool made;
  SettingsEntry& entry = *EntryFor(
      &node, key, false, [this, key, value] { return m_storage->NewEntryText(key, value); }, made);
  if (!made) {
    StoreValue(entry, value);
  } else if (!value.empty()) {
    NoteValue(value, 0);
  }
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
  // A new section has room in its record for the entries of its first lines.
  SettingsSection* const section =
      m_document.SectionFor(sectionName, true, static_cast<std::uint32_t>(entries.size()));
  std::size_t written = 0;  // what the entries add to the written form
  for (const ReadEntry& read : entries) {
    const std::string_view key = read.key;
    const std::string_view value = read.value;
    if (!read.readsBack) storage.mayNotReadBack = true;
    bool made;
    SettingsEntry* const entry = m_document.EntryFor(
        section, key, true, [key] { return key.data(); }, made);
    if (made) {
      written += value.size();
      continue;
    }
    const std::string_view stored = entry->key();
    if (value.size() > entry->value().size()) written += value.size() - entry->value().size();
    // The entry takes the text just read, the value's bytes its own (so that a later value that
    // fits may be written over them), with the key as first stored written over the key read: the
    // two match, so they are of one length.
    std::memcpy(const_cast<char*>(key.data()), stored.data(), stored.size());
    entry->m_text = key.data();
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
  return LookUpSection(CutAtNul(section));
}

const SettingsEntry* CSettingsDocument::FindEntry(std::string_view section,
                                                  std::string_view key) const {
  return LookUpEntry(LookUpSection(CutAtNul(section)), CutAtNul(key));
}

const SettingsEntryList& CSettingsDocument::FindOrCreateSection(std::string_view section) {
  const SettingsEntryList& entries = SectionFor(CutAtNul(section))->entries;
  // Written, a section without entries is a header alone, which makes no section when read.
  if (entries.empty()) m_storage->mayNotReadBack = true;
  return entries;
}

const SettingsEntry& CSettingsDocument::FindOrCreateEntry(std::string_view section,
                                                          std::string_view key) {
  key = CutAtNul(key);
  bool made;
  return *EntryFor(
      SectionFor(CutAtNul(section)), key, false,
      [this, key] { return m_storage->NewEntryText(key, {}); }, made);
}
