#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CFile;
// A settings file of the game (an aircraft's settings, its data file, the 3D sound list) held in
// memory: ordered sections of ordered key/value entries, all texts of the system's code page.
//
// Texts handed in end at their first NUL byte. Stored texts are copies owned by the document; each
// is NUL-terminated, so data() of a stored text is also a C string.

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

  // Reads the settings file at path and adds what it holds, as SetValue would, to what the
  // document holds already. A missing file whose folder exists is created empty. Returns 1 when
  // the file was read to its end; 0 when it could be neither opened nor created (the document
  // and the path are then unchanged), when it ends inside a section header or directly after a
  // header's ']' or a lone CR, or when reading it fails. Once the file is open the path is
  // remembered for Save, and what was read before a failure stays in the document.
  int Load(std::string_view path);
  // What Clear and then Load(path) give; but when that is what the document holds already (it
  // was last saved to path or found there by Save, has not changed since, every text in it reads
  // back as itself, and the file still holds exactly those bytes), it is kept as it is. The file
  // is read either way: it is the only source of truth.
  int Reload(std::string_view path);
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
  // True while the document holds the bytes that its file held when it was last saved or found to
  // hold the written form (none for a written form far longer than any sound list): a Reload of
  // an unchanged file may then keep it as it is.
  bool KeepsFileBytes() const { return m_fileBytesKnown; }
  // Changes since the document was made: every text stored, every section or entry made, every
  // load and clearing. Never goes back, so an equal count means that nothing has changed.
  std::uint64_t ChangeCount() const;

  // For a reader of settings files, which stores the texts of a file where they lie instead of
  // copying them: room for size bytes that the document keeps (and every text in it) until it is
  // cleared or destroyed, the indexes made ready for the names that so many bytes may hold.
  char* NewReadBuffer(std::size_t size);
  // An entry of a file as a reader hands it in: key and value lie NUL-terminated in a read buffer
  // of the document, hold no NUL and no LF, and are used by no other entry. readsBack is false
  // when the value would not read back as itself from the written form.
  struct ReadEntry {
    std::string_view key;
    std::string_view value;
    bool readsBack;
  };
  // SetValue for each of entries in turn, under sectionName (a text in a read buffer, cut at its
  // NUL), without copying the texts.
  void AppendReadEntries(std::string_view sectionName, std::span<const ReadEntry> entries);

 private:
  struct SectionNode;
  struct EntryNode;
  struct Storage;

  SectionNode* LookUpSection(std::string_view name) const;
  EntryNode* LookUpEntry(const SectionNode* section, std::string_view key) const;
  // The matching section, made when there is none: with a copy of name, or with name itself
  // when it is a text the document already holds.
  SectionNode* SectionFor(std::string_view name, bool nameIsHeld = false);
  EntryNode* EntryFor(SectionNode* section, std::string_view key, bool keyIsHeld = false);
  void StoreValue(SectionNode& section, EntryNode& entry, std::string_view value);
  // What a change to section means for the kept bytes, their form of it being no longer its own;
  // noted after the change count has gone up for it. NoteChange, for an entry appended: true when
  // the kept bytes hold the section. NoteValueSet: the value of entry set (of any entry when
  // nullptr).
  bool NoteChange(SectionNode& section);
  void NoteValueSet(SectionNode& section, const EntryNode* entry);

  // Load once the file is open.
  int LoadOpenFile(CFile& file);

  // REQUIRES: bytes is the room that NewReadBuffer gave last, no text lies in it yet, and used is
  // at most its size and at most size. Room for size bytes that begins with the first used bytes
  // of bytes and takes its place: the old room is given up.
  char* GrowReadBuffer(char* bytes, std::size_t used, std::size_t size);
  // A text stored may not read back as itself.
  void MarkMayNotReadBack();

  // The written form, as WriteSettings makes it; a section unchanged since the kept bytes were
  // taken is copied from them. sectionEnds gets where each section's bytes end in it.
  std::string WrittenForm(std::vector<std::size_t>& sectionEnds) const;
  // A section that the kept bytes hold and that has changed since they were taken: its place, and
  // whether an entry they hold was set again (else entries were only appended, from appended on).
  struct ChangedSection {
    const SettingsSection* section;
    std::size_t ordinal;
    bool rewritten;
    SettingsEntryList::const_iterator appended;
  };
  // Those sections in their order; none while no bytes are kept.
  std::vector<ChangedSection> ChangedSections() const;
  // The first section made since the kept bytes were taken (the first of all while none are).
  SettingsSectionList::const_iterator SectionsMadeSinceKept() const;
  // Remembers bytes as what the file at the path held when it was last written or found to hold
  // the written form, which they are; sectionEnds are from the WrittenForm that made them.
  void KeepFileBytes(std::string bytes, std::vector<std::size_t> sectionEnds);
  void ForgetFileBytes();

  SettingsSectionList m_sections;
  std::string m_path;
  // While known: the bytes that the file at m_path held when it was last written or found to hold
  // the written form, which they were when the change count was m_fileBytesChanges. Kept so that
  // a file can be compared with the written form without making it again, and the next written
  // form made from them where the document has not changed.
  std::string m_fileBytes;
  bool m_fileBytesKnown = false;
  std::uint64_t m_fileBytesChanges = 0;
  // While they are known: where each section's written form ends in them, by the section's place;
  // the sections they hold that have changed since; the last section they hold.
  std::vector<std::size_t> m_fileSectionEnds;
  std::vector<const SectionNode*> m_fileSectionsChanged;
  const SectionNode* m_lastFileSection = nullptr;
  // Texts and records, in few large blocks; the indexes by case-folded name beside the lists.
  std::unique_ptr<Storage> m_storage;
};
