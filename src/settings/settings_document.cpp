#include "settings/settings_document.h"

// The model's records and their lookups by name; the document as the handler of a reader.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>

#include "platform/code_page.h"
#include "settings/settings_reader.h"
#include "settings/settings_text.h"

using platform::CharacterLength;
using settings_text::CutAtNul;
using settings_text::FoldAscii;

namespace {

// A section of up to this many entries is scanned for a key; beyond, its keys go into a table.
// Most sections are short (the ten parameters of a sound), and a short scan costs less than the
// hash of the key and a miss in a large table.
constexpr std::size_t kScannedSectionSize = 16;

// Whether a text handed in reads back as itself from the written form: as a section name (its
// header ends at the first ']'), a value (trimmed of blanks at either end) or a key (a value that
// also holds no '=' and ends in no byte that could lead a double-byte character and so take the
// '=' after it). None may hold a line end or the 0x1A that ends a file.
bool BreaksLine(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return c == '\r' || c == '\n' || c == settings_text::kEndOfFile;
  });
}
bool NameReadsBack(std::string_view name) {
  return !BreaksLine(name) && name.find(']') == std::string_view::npos;
}
bool ValueReadsBack(std::string_view value) {
  return value.empty() || (!BreaksLine(value) && !settings_text::IsBlank(value.front()) &&
                           !settings_text::IsBlank(value.back()));
}
bool KeyReadsBack(std::string_view key) {
  return key.empty() || (ValueReadsBack(key) && key.find('=') == std::string_view::npos &&
                         static_cast<unsigned char>(key.back()) < 0x80);
}

// A hash that two matching names share: character by character, each as it is compared, ASCII
// letters folded, other single bytes as they are, a double-byte character after the code page's
// case mapping. The ASCII bytes before a name's first byte of 0x80 or above are all characters of
// their own (such a byte is the first that can lead a double-byte character), and two matching
// names have that byte at the same place: those bytes are folded and mixed eight at a time.
std::size_t HashName(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const auto mix = [&hash](unsigned value) { hash = (hash ^ value) * 0x100000001b3ull; };
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x80 * kOnes;
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + i, 8);
    if ((word & kHighBits) != 0) break;
    // Per byte (each below 0x80, so no carry crosses into the next): the high bit of atLeastA is
    // set from 'a' on, that of aboveZ past 'z'; a lower-case letter loses its 0x20.
    const std::uint64_t atLeastA = word + (0x80 - 'a') * kOnes;
    const std::uint64_t aboveZ = word + (0x80 - 'z' - 1) * kOnes;
    word -= (atLeastA & ~aboveZ & kHighBits) >> 2;
    // A word's high bytes reach the low bits, which pick a name's slot in a table.
    hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
    hash ^= hash >> 32;
  }
  for (; i < name.size();) {
    const std::size_t length = CharacterLength(name, i);
    if (length == 1) {
      mix(FoldAscii(static_cast<unsigned char>(name[i])));
    } else {
      for (const char c : platform::UpperCase(name.substr(i, length))) {
        mix(static_cast<unsigned char>(c) | 0x100u);
      }
    }
    i += length;
  }
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// The number that the next record of list takes.
template <typename List>
std::uint32_t NextNumber(const List& list) {
  // A record's number is of 32 bits, and none is the table's mark of no record.
  if (list.size() >= NameTable::kNone) throw std::bad_alloc();
  return static_cast<std::uint32_t>(list.size());
}

}  // namespace

bool SettingsNamesMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;
  for (std::size_t i = 0; i < a.size();) {
    const std::size_t length = CharacterLength(a, i);
    if (CharacterLength(b, i) != length) return false;
    if (length == 1) {
      if (FoldAscii(static_cast<unsigned char>(a[i])) !=
          FoldAscii(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    } else {
      const std::string_view charA = a.substr(i, length);
      const std::string_view charB = b.substr(i, length);
      if (charA != charB && platform::UpperCase(charA) != platform::UpperCase(charB)) return false;
    }
    i += length;
  }
  return true;
}

SettingsEntry* CSettingsDocument::LookUpEntry(const SettingsSection* section,
                                              std::string_view key) const {
  if (section == nullptr) return nullptr;
  const SettingsEntryList& entries = section->entries;
  const auto matches = [&entries, key](std::size_t n) {
    return SettingsNamesMatch(entries[n].key(), key);
  };
  std::size_t found = 0;  // past the end when there is none (kNone is past every end)
  if (entries.size() > kScannedSectionSize) {
    found = m_keyIndexes.at(section).Find(HashName(key), matches);
  } else {
    // The first bytes tell most keys apart before their lengths are known: two ASCII bytes match
    // only as letters of either case. An empty key's first byte is its NUL.
    const auto first = static_cast<unsigned char>(key.empty() ? '\0' : key.front());
    const auto mayMatch = [&entries, first](std::size_t n) {
      const auto stored = static_cast<unsigned char>(entries[n].m_text[0]);
      return ((first | stored) & 0x80) != 0 || FoldAscii(first) == FoldAscii(stored);
    };
    while (found < entries.size() && !(mayMatch(found) && matches(found))) ++found;
  }
  return found < entries.size() ? const_cast<SettingsEntry*>(&entries[found]) : nullptr;
}

SettingsSection& CSettingsDocument::SectionFor(std::string_view name, bool read) {
  const std::uint32_t number = m_sectionIndex.FindOrInsert(
      HashName(name),
      [this, name](std::uint32_t n) { return SettingsNamesMatch(m_sections[n].name, name); },
      [this, name, read] {
        const std::uint32_t made = NextNumber(m_sections);
        m_sections.push_back({read ? name : m_texts.Copy(name), {}});
        if (!read && !NameReadsBack(name)) m_mayNotReadBack = true;
        return made;
      });
  return m_sections[number];
}

template <typename MakeText>
SettingsEntry& CSettingsDocument::EntryFor(SettingsSection& section, std::string_view key,
                                           bool read, MakeText makeText, bool& made) {
  made = false;
  SettingsEntryList& entries = section.entries;
  auto make = [this, &entries, key, read, &makeText, &made] {
    const std::uint32_t number = NextNumber(entries);
    entries.push_back(SettingsEntry(makeText()));
    made = true;
    // A key read from a file reads back, and ends at its line's end.
    if (!read && !KeyReadsBack(key)) m_mayNotReadBack = true;
    return number;
  };
  if (entries.size() <= kScannedSectionSize) {
    if (SettingsEntry* found = LookUpEntry(&section, key)) return *found;
    if (entries.size() < kScannedSectionSize) return entries[make()];
    // The section outgrows scanning: from now on its keys are found through a table of its own.
    NameTable keys;
    keys.Reserve(entries.size() + 1);
    for (std::uint32_t n = 0; n < entries.size(); ++n) {
      keys.FindOrInsert(
          HashName(entries[n].key()), [](std::uint32_t) { return false; }, [n] { return n; });
    }
    m_keyIndexes[&section] = std::move(keys);
  }
  const std::uint32_t number = m_keyIndexes.at(&section).FindOrInsert(
      HashName(key),
      [&entries, key](std::uint32_t n) { return SettingsNamesMatch(entries[n].key(), key); }, make);
  return entries[number];
}

const char* CSettingsDocument::NewEntryText(std::string_view key, std::string_view value) {
  char* const text = m_texts.Allocate(key.size() + 1 + value.size());
  if (!key.empty()) std::memcpy(text, key.data(), key.size());
  text[key.size()] = '\0';
  if (!value.empty()) std::memcpy(text + key.size() + 1, value.data(), value.size());
  return text;
}

void CSettingsDocument::StoreValue(SettingsEntry& entry, std::string_view value) {
  // Setting the value that an entry holds changes nothing (a sound's defaults, set again for every
  // aircraft that uses it, mostly are).
  const std::string_view stored = entry.value();
  if (value == stored) return;
  if (!ValueReadsBack(value)) m_mayNotReadBack = true;
  if (value.size() <= stored.size()) {
    // The stored value's bytes are the document's own (an empty one, which has none, is never
    // longer than the value), so one that fits is written over them; it may be a part of the value
    // it replaces.
    char* const bytes = const_cast<char*>(stored.data());
    std::memmove(bytes, value.data(), value.size());
    bytes[value.size()] = '\0';
  } else {
    // A fresh text of the key as stored and the value; the old one stays as it was.
    entry.m_text = NewEntryText(entry.key(), value);
  }
}

std::string_view CSettingsDocument::GetValue(std::string_view section, std::string_view key,
                                             std::string_view def) const {
  const SettingsEntry* entry = FindEntry(section, key);
  return entry != nullptr ? entry->value() : CutAtNul(def);
}

void CSettingsDocument::SetIn(SettingsSection& section, std::string_view key,
                              std::string_view value) {
  SetCutIn(section, CutAtNul(key), CutAtNul(value));
}

void CSettingsDocument::SetCutIn(SettingsSection& section, std::string_view key,
                                 std::string_view value) {
  bool made;
  SettingsEntry& entry = EntryFor(
      section, key, false, [this, key, value] { return NewEntryText(key, value); }, made);
  if (!made) {
    StoreValue(entry, value);
  } else if (!ValueReadsBack(value)) {
    m_mayNotReadBack = true;
  }
}

void CSettingsDocument::SetValue(std::string_view section, std::string_view key,
                                 std::string_view value) {
  SetIn(SectionFor(CutAtNul(section)), key, value);
}

SettingsValueSet::SettingsValueSet(std::span<const SettingsValue> values) {
  std::vector<std::size_t> starts;
  for (const SettingsValue& value : values) {
    starts.push_back(m_texts.size());
    m_texts.append(CutAtNul(value.key)).push_back('\0');
    m_texts.append(CutAtNul(value.value)).push_back('\0');
  }
  for (const std::size_t start : starts) {
    const std::string_view key = m_texts.c_str() + start;
    m_values.push_back({key, m_texts.c_str() + start + key.size() + 1});
  }
  // Keys of ASCII bytes match by the same rule under every code page.
  const auto ascii = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  m_copiedWhole = !m_values.empty() && m_values.size() <= kScannedSectionSize;
  for (std::size_t i = 0; m_copiedWhole && i < m_values.size(); ++i) {
    const SettingsValue& value = m_values[i];
    m_copiedWhole =
        ascii(value.key) && KeyReadsBack(value.key) && ValueReadsBack(value.value) &&
        std::none_of(m_values.begin(), m_values.begin() + static_cast<std::ptrdiff_t>(i),
                     [&value](const SettingsValue& before) {
                       return SettingsNamesMatch(before.key, value.key);
                     });
  }
}

void CSettingsDocument::SetValues(std::string_view section, std::span<const SettingsValue> values) {
  SetValuesIn(SectionFor(CutAtNul(section)), values);
}

void CSettingsDocument::SetValues(std::string_view section, const SettingsValueSet& values) {
  SettingsSection& node = SectionFor(CutAtNul(section));
  if (!node.entries.empty() || !values.m_copiedWhole) {
    SetValuesIn(node, values.m_values);
    return;
  }
  // What SetValue would make of each value, one after the other, in one copy (its last NUL is the
  // one that Allocate puts after the room).
  char* const texts = m_texts.Allocate(values.m_texts.size() - 1);
  std::memcpy(texts, values.m_texts.data(), values.m_texts.size() - 1);
  node.entries.reserve(values.m_values.size());
  for (const SettingsValue& value : values.m_values) {
    node.entries.push_back(SettingsEntry(texts + (value.key.data() - values.m_texts.data())));
  }
}

void CSettingsDocument::SetValuesIn(SettingsSection& node, std::span<const SettingsValue> values) {
  // A section made for these values gets its room at once (a sound's ten parameters would grow it
  // four times); one that holds entries keeps the exact room that it was read with.
  if (node.entries.empty()) node.entries.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string_view key = CutAtNul(values[i].key);
    const std::string_view value = CutAtNul(values[i].value);
    // A section that the same values were set in before holds each at its own place (a sound's
    // defaults, set again for every aircraft that uses the sound). No two keys of a section
    // match, so a key stored exactly there is the one that a lookup finds.
    if (i < node.entries.size()) {
      const char* const stored = node.entries[i].m_text;
      if (std::strncmp(stored, key.data(), key.size()) == 0 && stored[key.size()] == '\0') {
        StoreValue(node.entries[i], value);
        continue;
      }
    }
    SetCutIn(node, key, value);
  }
}

void CSettingsDocument::Clear() {
  SettingsSectionList().swap(m_sections);
  m_sectionIndex.Clear();
  m_keyIndexes.clear();
  m_texts.Release();
  m_mayNotReadBack = false;
}

const SettingsEntryList* CSettingsDocument::FindSection(std::string_view section) const {
  const SettingsSection* record = FindSectionRecord(section);
  return record != nullptr ? &record->entries : nullptr;
}

const SettingsSection* CSettingsDocument::FindSectionRecord(std::string_view section) const {
  section = CutAtNul(section);
  const std::uint32_t found = m_sectionIndex.Find(
      HashName(section),
      [this, section](std::uint32_t n) { return SettingsNamesMatch(m_sections[n].name, section); });
  return found != NameTable::kNone ? &m_sections[found] : nullptr;
}

const SettingsEntry* CSettingsDocument::FindEntry(std::string_view section,
                                                  std::string_view key) const {
  return LookUpEntry(FindSectionRecord(section), CutAtNul(key));
}

const SettingsEntry* CSettingsDocument::FindEntry(const SettingsSection& section,
                                                  std::string_view key) const {
  return LookUpEntry(&section, CutAtNul(key));
}

const SettingsEntryList& CSettingsDocument::FindOrCreateSection(std::string_view section) {
  const SettingsEntryList& entries = SectionFor(CutAtNul(section)).entries;
  // Written, a section without entries is a header alone, which makes no section when read.
  if (entries.empty()) m_mayNotReadBack = true;
  return entries;
}

const SettingsEntry& CSettingsDocument::FindOrCreateEntry(std::string_view section,
                                                          std::string_view key) {
  key = CutAtNul(key);
  bool made;
  return EntryFor(
      SectionFor(CutAtNul(section)), key, false, [this, key] { return NewEntryText(key, {}); },
      made);
}

// The document as the handler of a reader of its own buffer: the texts read are stored where they
// lie, made NUL-terminated there (the reader has passed their bytes by then).
class CSettingsDocument::Storing final : public SettingsReadHandler {
 public:
  // REQUIRES: bytes holds size bytes and one byte of room after them.
  Storing(CSettingsDocument& document, char* bytes, std::size_t size)
      : m_document(document), m_bytes(bytes), m_size(size) {}

  bool Section(std::string_view name) override {
    Settle();
    // The section is made with its first entry: a header alone makes none.
    m_section = nullptr;
    if (Holds(name)) {
      Writable(name)[name.size()] = '\0';  // its ']' or its NUL
      m_name = name;
    } else {
      m_name = m_document.m_texts.Copy(name);  // a name that held a CR LF
    }
    return true;
  }

  void Entry(std::string_view key, std::string_view value, bool readsBack) override {
    if (!readsBack) m_document.m_mayNotReadBack = true;
    if (m_section == nullptr) {
      m_section = &m_document.SectionFor(m_name, true);
      // Room for a short section at once, which Settle gives back: one allocation, not one each
      // time the entries double.
      if (m_section->entries.capacity() == 0) m_section->entries.reserve(kScannedSectionSize);
    }
    bool made;
    SettingsEntry& entry = m_document.EntryFor(
        *m_section, key, true, [this, key, value] { return TextInPlace(key, value); }, made);
    if (!made) m_document.StoreValue(entry, value);
  }

  // A section's entries take a vector of their own size once its lines end: a sound list has ten
  // entries in each of hundreds of thousands of sections, which vectors grown by doubling would
  // leave with room for six more each.
  void Settle() {
    if (m_section != nullptr) m_section->entries.shrink_to_fit();
  }

 private:
  bool Holds(std::string_view text) const {
    const std::less<const char*> before;
    return !before(text.data(), m_bytes) && !before(m_bytes + m_size, text.data());
  }
  // The bytes of text, which lies in the buffer, to be written over.
  char* Writable(std::string_view text) const { return m_bytes + (text.data() - m_bytes); }

  // The text of an entry made of the bytes of its line: the key, a NUL, the value and a NUL. The
  // value follows the key's end, its blanks and '=', so it moves towards the key; the NUL after
  // it goes on its line's end or before, or on the room after the last byte.
  const char* TextInPlace(std::string_view key, std::string_view value) const {
    char* const text = Writable(key);
    text[key.size()] = '\0';
    char* const valueAt = text + key.size() + 1;
    if (!value.empty()) std::memmove(valueAt, value.data(), value.size());
    valueAt[value.size()] = '\0';
    return text;
  }

  CSettingsDocument& m_document;
  char* const m_bytes;
  const std::size_t m_size;
  // The current section, the empty name before the first header.
  std::string_view m_name = settings_storage::kEmptyText;
  SettingsSection* m_section = nullptr;  // made with the first entry after a header
};

int CSettingsDocument::ReadKept(std::unique_ptr<char[]> bytes, std::size_t size) {
  char* const kept = bytes.get();
  m_texts.Keep(std::move(bytes));
  Storing storing(*this, kept, size);
  const int result = ReadCutSettingsText(std::string_view(kept, size), storing);
  storing.Settle();
  return result;
}

int ReadSettings(std::string_view bytes, CSettingsDocument& document) {
  bytes = bytes.substr(0, bytes.find(settings_text::kEndOfFile));
  auto copy = std::make_unique_for_overwrite<char[]>(bytes.size() + 1);
  if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
  return document.ReadKept(std::move(copy), bytes.size());
}
