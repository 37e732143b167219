#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CFile;
struct SettingsFileLoad;

// The settings model: a settings file of the game (an aircraft's settings, its data file, the 3D
// sound list) held in memory as ordered sections of ordered key/value entries, all texts of the
// system's code page, and the lookups of its records by name. Reading and writing files is the
// file unit's (settings_file.h), the text's form the reader's and the writer's.
//
// Texts handed in end at their first NUL byte. Stored texts are the document's own (copies, or
// the bytes of a file read in); each is NUL-terminated, so data() of a stored text is also a C
// string.

// True when two section names or two keys are the same name: equal length and, position by
// position, the same byte, where ASCII letters match without regard to case and bytes 0x80 and
// above match only themselves. Under a double-byte code page a lead byte and the byte after it are
// one character, compared after the code page's case mapping.
bool SettingsNamesMatch(std::string_view a, std::string_view b);

// A key and its value. The record holds where the two texts lie and nothing more (a sound list
// holds millions of entries): the key, its NUL, then the value and its NUL.
class SettingsEntry {
 public:
  std::string_view key() const { return m_text; }  // as first stored: case kept, possibly empty
  std::string_view value() const {                 // possibly empty
    return m_text + std::char_traits<char>::length(m_text) + 1;
  }
  // key() and value() at once, for one who reads both: the end of the key is found once.
  std::pair<std::string_view, std::string_view> texts() const {
    const std::string_view key = m_text;
    return {key, key.data() + key.size() + 1};
  }

 private:
  friend class CSettingsDocument;
  friend class SettingsDocumentBuilder;
  explicit SettingsEntry(const char* text) : m_text(text) {}

  const char* m_text;
};

// The iterator of a list of records owned by a document: the list and a record's number in it.
// Records are added only at the end, so an iterator stays valid while the document grows.
template <typename List, typename Record>
class SettingsListIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Record;
  using difference_type = std::ptrdiff_t;
  using pointer = const Record*;
  using reference = const Record&;

  SettingsListIterator() = default;
  SettingsListIterator(const List* list, std::uint32_t number) : m_list(list), m_number(number) {}
  reference operator*() const { return m_list->At(m_number); }
  pointer operator->() const { return &m_list->At(m_number); }
  SettingsListIterator& operator++() {
    ++m_number;
    return *this;
  }
  SettingsListIterator operator++(int) {
    SettingsListIterator before = *this;
    ++m_number;
    return before;
  }
  bool operator==(const SettingsListIterator& other) const = default;

 private:
  const List* m_list = nullptr;
  std::uint32_t m_number = 0;
};

// What a list of records owned by a document offers those who read it. List is the list itself:
// it gives At(number) and m_size, and befriends this.
template <typename List, typename Record>
class SettingsRecords {
 public:
  using const_iterator = SettingsListIterator<List, Record>;

  const_iterator begin() const { return const_iterator(Self(), 0); }
  const_iterator end() const { return const_iterator(Self(), Self()->m_size); }
  std::size_t size() const { return Self()->m_size; }
  bool empty() const { return size() == 0; }
  // REQUIRES: the list is not empty.
  const Record& front() const { return Self()->At(0); }
  const Record& back() const { return Self()->At(Self()->m_size - 1); }

 private:
  const List* Self() const { return static_cast<const List*>(this); }
};

// The entries of a section, in order of creation. Only the document adds to them; everyone else
// reads. An entry's address never changes while the document holds it.
//
// The first entries lie right after the list, in the record of their section (a section read from
// a file has room there for the entries of its first lines); those after them lie in chunks of
// kChunkSize entries.
class SettingsEntryList : public SettingsRecords<SettingsEntryList, SettingsEntry> {
 public:
  SettingsEntryList(const SettingsEntryList&) = delete;
  SettingsEntryList& operator=(const SettingsEntryList&) = delete;

 private:
  friend class CSettingsDocument;
  friend class SettingsRecords<SettingsEntryList, SettingsEntry>;
  friend const_iterator;

  static constexpr std::uint32_t kChunkSize = 16;

  // Where the chunks lie: the document keeps table up to date as it adds chunks.
  struct Chunks {
    SettingsEntry* const* table = nullptr;
  };

  explicit SettingsEntryList(std::uint32_t runCapacity) : m_runCapacity(runCapacity) {}

  // The room of the first entries, right after the list.
  void* Run() const { return const_cast<SettingsEntryList*>(this) + 1; }
  // REQUIRES: number is below size().
  const SettingsEntry& At(std::uint32_t number) const {
    if (number < m_runCapacity)
      return std::launder(static_cast<const SettingsEntry*>(Run()))[number];
    const std::uint32_t beyond = number - m_runCapacity;
    return m_chunks->table[beyond / kChunkSize][beyond % kChunkSize];
  }

  Chunks* m_chunks = nullptr;  // none while every entry fits the room after the list
  std::uint32_t m_size = 0;
  std::uint32_t m_runCapacity;  // how many entries the room after the list holds
};

struct SettingsSection {
  std::string_view name;  // as first stored: case kept, untrimmed, possibly empty
  SettingsEntryList entries;
};

// The sections of a document, in order of creation; as with the entries, only the document adds
// to them, and a section's address never changes while the document holds it.
class SettingsSectionList : public SettingsRecords<SettingsSectionList, SettingsSection> {
 private:
  friend class CSettingsDocument;
  friend class SettingsRecords<SettingsSectionList, SettingsSection>;
  friend const_iterator;

  // The sections are found through a table of chunks of kChunkSize pointers to them.
  static constexpr std::uint32_t kChunkSize = 1024;

  // REQUIRES: number is below size().
  const SettingsSection& At(std::uint32_t number) const {
    return *m_table[number / kChunkSize][number % kChunkSize];
  }

  SettingsSection* const* const* m_table = nullptr;  // the document keeps it up to date
  std::uint32_t m_size = 0;
};

// Names are looked up through an index by case-folded name beside the ordered lists: a lookup
// costs the length of the name, not the size of the document, and finds what a search from the
// first record in order of creation would find.
class CSettingsDocument {
 public:
  CSettingsDocument();
  ~CSettingsDocument();
  CSettingsDocument(const CSettingsDocument&) = delete;
  CSettingsDocument& operator=(const CSettingsDocument&) = delete;

  // Load, Save and SaveAs are defined with the file unit, in settings_file.cpp.

  // Reads the settings file at path and adds what it holds, as SetValue would, to what the
  // document holds already. A missing file whose folder exists is created empty. Returns 1 when
  // the file was read to its end; 0 when it could be neither opened nor created (the document
  // and the path are then unchanged), when it ends inside a section header or directly after a
  // header's ']' or a lone CR, or when reading it fails. Once the file is open the path is
  // remembered for Save, and what was read before a failure stays in the document.
  int Load(std::string_view path);
  // Load, and loaded gets what the load took of the file and which file it was (see
  // settings_file.h), so that a later look at the file can tell whether it still holds that.
  int Load(std::string_view path, SettingsFileLoad& loaded);
  // Load from file, which the caller opened for reading at path (and may have asked for its
  // length and identity): the same result, the file closed when it returns.
  int Load(CFile& file, std::string_view path);
  // SaveAs with the remembered path.
  int Save();
  // Remembers path, then replaces that file's content with the document in the written form,
  // all or nothing: on failure the file is left as it was. A file that holds exactly the written
  // form already is left untouched, its time and identity too. 1 on success, 0 on failure (also
  // for an empty path).
  int SaveAs(std::string_view path);

  // The stored value of key in section, or def itself (cut at its first NUL) when there is none;
  // def is never stored. The stored value stays valid until that entry is set again or the
  // document is cleared or destroyed.
  std::string_view GetValue(std::string_view section, std::string_view key,
                            std::string_view def) const;
  // Stores value under section and key. An entry that exists keeps its place and key text, a
  // section that exists its place and name text; a new key is appended to its section, a new
  // section to the document.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Forgets every section and entry; the remembered path stays.
  void Clear();

  // The entries of the matching section, or nullptr.
  const SettingsEntryList* FindSection(std::string_view section) const;
  // The matching section itself, its stored name with it, or nullptr.
  const SettingsSection* FindSectionRecord(std::string_view section) const;
  // The matching entry of the matching section, or nullptr.
  const SettingsEntry* FindEntry(std::string_view section, std::string_view key) const;
  // The entries of the matching section, made empty at the end of the document when there is
  // none.
  const SettingsEntryList& FindOrCreateSection(std::string_view section);
  // The matching entry, made with an empty value at the end of its section when there is none.
  const SettingsEntry& FindOrCreateEntry(std::string_view section, std::string_view key);

  const SettingsSectionList& GetSections() const { return m_sections; }
  // False when every text stored since the document was last cleared reads back as itself from
  // the written form, and every section holds an entry (a header alone makes no section): a load
  // of the written form then gives exactly this document. True may also mean that it does.
  bool MayNotReadBack() const;
  // False when no stored text holds an LF (true may also mean that one did once).
  bool MayHoldLineFeeds() const;
  // About the size of the written form, for a writer to reserve.
  std::size_t WrittenSizeBound() const;
  // The file that Save writes: the last one that Load opened or SaveAs was given.
  const std::string& GetPath() const { return m_path; }

 private:
  // A reader fills the document through the builder, which stores the texts of a file where
  // they lie.
  friend class SettingsDocumentBuilder;

  struct SectionExtras;
  struct Storage;

  SettingsSection* LookUpSection(std::string_view name) const;
  SettingsEntry* LookUpEntry(const SettingsSection* section, std::string_view key) const;
  // The matching section, made when there is none: with a copy of name, or with name itself
  // when it is a text the document already holds, and with room for runCapacity entries in its
  // record.
  SettingsSection* SectionFor(std::string_view name, bool nameIsHeld = false,
                              std::uint32_t runCapacity = kNewSectionRun);
  // The matching entry of section, made when there is none with the text that makeText()
  // returns (its key, a NUL, its value and a NUL); made tells which.
  template <typename MakeText>
  SettingsEntry* EntryFor(SettingsSection* section, std::string_view key, bool keyIsHeld,
                          MakeText makeText, bool& made);
  // Room at the end of entries for one more, and the entry made there with text.
  SettingsEntry* Append(SettingsEntryList& entries, const char* text);
  // Once section outgrows scanning, its keys go into an index.
  void IndexKeys(SettingsSection& section);
  SectionExtras& ExtrasOf(SettingsEntryList& entries);
  void StoreValue(SettingsEntry& entry, std::string_view value);
  // What storing value in place of a value of replaced bytes tells of the document.
  void NoteValue(std::string_view value, std::size_t replaced);

  // The room for entries that a section made by SetValue or FindOrCreateSection has in its
  // record: as many as are scanned for a key.
  static constexpr std::uint32_t kNewSectionRun = 16;

  SettingsSectionList m_sections;
  std::string m_path;
  // Texts and records, in few large blocks; the indexes by case-folded name beside the lists.
  std::unique_ptr<Storage> m_storage;
};
