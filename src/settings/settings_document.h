#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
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

// A list of records owned by a document, in order of creation. Only the document adds to it;
// everyone else reads. A record's address never changes while the document holds it.
template <typename Record>
class SettingsList {
 public:
  struct Node {
    Record record;
    Node* next;
  };

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Record;
    using difference_type = std::ptrdiff_t;
    using pointer = const Record*;
    using reference = const Record&;

    const_iterator() = default;
    explicit const_iterator(const Node* node) : m_node(node) {}
    reference operator*() const { return m_node->record; }
    pointer operator->() const { return &m_node->record; }
    const_iterator& operator++() {
      m_node = m_node->next;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      m_node = m_node->next;
      return before;
    }
    bool operator==(const const_iterator& other) const = default;

   private:
    const Node* m_node = nullptr;
  };

  const_iterator begin() const { return const_iterator(m_first); }
  const_iterator end() const { return const_iterator(); }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  // REQUIRES: the list is not empty.
  const Record& front() const { return m_first->record; }
  const Record& back() const { return m_last->record; }

 private:
  friend class CSettingsDocument;

  void Append(Node* node) {
    node->next = nullptr;
    if (m_last == nullptr) {
      m_first = node;
    } else {
      m_last->next = node;
    }
    m_last = node;
    ++m_size;
  }

  Node* m_first = nullptr;
  Node* m_last = nullptr;
  std::size_t m_size = 0;
};

// A key and its value. The record holds where the two texts begin and nothing more (a sound list
// holds millions of entries); each text ends at its NUL.
class SettingsEntry {
 public:
  std::string_view key() const { return m_key; }      // as first stored: case kept, possibly empty
  std::string_view value() const { return m_value; }  // possibly empty

 private:
  friend class CSettingsDocument;
  SettingsEntry(const char* key, const char* value) : m_key(key), m_value(value) {}

  const char* m_key;
  const char* m_value;
};

using SettingsEntryList = SettingsList<SettingsEntry>;

struct SettingsSection {
  std::string_view name;  // as first stored: case kept, untrimmed, possibly empty
  SettingsEntryList entries;
};

using SettingsSectionList = SettingsList<SettingsSection>;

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

  struct SectionNode;
  struct EntryNode;
  struct Storage;

  SectionNode* LookUpSection(std::string_view name) const;
  EntryNode* LookUpEntry(const SectionNode* section, std::string_view key) const;
  // The matching section, made when there is none: with a copy of name, or with name itself
  // when it is a text the document already holds.
  SectionNode* SectionFor(std::string_view name, bool nameIsHeld = false);
  EntryNode* EntryFor(SectionNode* section, std::string_view key, bool keyIsHeld = false);
  void StoreValue(EntryNode& entry, std::string_view value);
  // Stores value, a text that the document holds and no other entry uses, without copying it.
  static void TakeHeldValue(EntryNode& entry, std::string_view value);

  SettingsSectionList m_sections;
  std::string m_path;
  // Texts and records, in few large blocks; the indexes by case-folded name beside the lists.
  std::unique_ptr<Storage> m_storage;
};
