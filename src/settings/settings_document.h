#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "settings/name_table.h"
#include "settings/settings_storage.h"

class CFile;
struct SettingsFileBytes;
struct SettingsFileLoad;

// The settings model: a settings file of the game (an aircraft's settings, its data file, the 3D
// sound list) held in memory as ordered sections of ordered key/value entries, all texts of the
// system's code page, and the lookups of its records by name. Reading and writing files is the
// file unit's (settings_file.h), the text's form the reader's and the writer's.
//
// How the records lie, and why. The sections are a deque, each with its entries in a vector, in
// order of creation: the plainest lists that keep a section where it is while others are added
// (FindSection's result stays valid as the document grows; an entry's address changes when its
// section grows, its texts never do). The records hold nothing but their texts, for size. An entry
// is nothing but the address of its texts: the key, a NUL, the value and a NUL. A 48 MB sound list
// holds more than two million entries, and the whole run must stay within twice the list's size
// (the reliability suite checks it), so eight bytes an entry it is. The texts are not copied one by
// one either (an allocation for each entry costs about half of a load): a file's bytes, read into
// one buffer, stay in the document and its texts are made where they lie, and texts stored later
// are carved from a few large blocks.
//
// Texts handed in end at their first NUL byte. Stored texts are the document's own (copies, or
// the bytes of a file read in); each is NUL-terminated, so data() of a stored text is also a C
// string.

// True when two section names or two keys are the same name: equal length and, position by
// position, the same byte, where ASCII letters match without regard to case and bytes 0x80 and
// above match only themselves. Under a double-byte code page a lead byte and the byte after it are
// one character, compared after the code page's case mapping.
bool SettingsNamesMatch(std::string_view a, std::string_view b);

// A key and its value: where their texts lie, and nothing more.
class SettingsEntry {
 public:
  std::string_view key() const { return m_text; }  // as first stored: case kept, possibly empty
  std::string_view value() const { return m_text + key().size() + 1; }  // possibly empty
  // Both, the key measured once (value() measures it again): for a reader of every entry.
  std::pair<std::string_view, std::string_view> keyAndValue() const {
    const std::string_view key = m_text;
    return {key, key.data() + key.size() + 1};
  }

 private:
  friend class CSettingsDocument;
  explicit SettingsEntry(const char* text) : m_text(text) {}

  const char* m_text;  // the key, its NUL, the value and its NUL
};

using SettingsEntryList = std::vector<SettingsEntry>;

struct SettingsSection {
  std::string_view name;  // as first stored: case kept, untrimmed, possibly empty
  SettingsEntryList entries;
};

using SettingsSectionList = std::deque<SettingsSection>;

// A key and the value to store under it.
struct SettingsValue {
  std::string_view key;
  std::string_view value;
};

// Values that are set together again and again (a sound's ten defaults), cut at their first NULs
// and checked once: when no two keys match, every text reads back as itself and the keys are
// ASCII and few enough for a short section, SetValues gives a section that holds nothing yet all
// of them with one copy of their texts.
class SettingsValueSet {
 public:
  explicit SettingsValueSet(std::span<const SettingsValue> values);
  SettingsValueSet(const SettingsValueSet&) = delete;
  SettingsValueSet& operator=(const SettingsValueSet&) = delete;

 private:
  friend class CSettingsDocument;
  std::string m_texts;                  // each key, a NUL, its value and a NUL, in order
  std::vector<SettingsValue> m_values;  // in m_texts
  bool m_copiedWhole = false;           // whether a section that holds nothing takes m_texts whole
};

// Sections are found through a table of their numbers by case-folded name, and the keys of a
// section that outgrows a short scan (the sound list's SoundList holds thousands) through one of
// its own: a lookup costs the length of the name, not the size of the document, and finds what a
// search from the first record in order of creation would find.
class CSettingsDocument {
 public:
  CSettingsDocument() = default;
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
  // Load of file, open for reading already, which it closes: loaded gets what it took of the file
  // and which file it was. The path is not changed. The result as Load gives it. Throws
  // std::bad_alloc when the memory for the file's bytes is missing.
  int LoadOpenFile(CFile& file, SettingsFileLoad& loaded);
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
  // Stores each of values under section, as SetValue would one after the other.
  void SetValues(std::string_view section, std::span<const SettingsValue> values);
  // The same for a set of values: for a section that holds nothing, one copy when the set allows.
  void SetValues(std::string_view section, const SettingsValueSet& values);
  // Forgets every section and entry; the remembered path stays.
  void Clear();

  // The entries of the matching section, or nullptr. Valid until the document is cleared.
  const SettingsEntryList* FindSection(std::string_view section) const;
  // The matching section itself, its stored name with it, or nullptr.
  const SettingsSection* FindSectionRecord(std::string_view section) const;
  // The matching entry of the matching section, or nullptr. Valid until an entry is added to
  // that section.
  const SettingsEntry* FindEntry(std::string_view section, std::string_view key) const;
  // The matching entry of section, a section of this document, or nullptr: FindEntry without the
  // section's lookup, for a caller that looks up many keys of one section.
  const SettingsEntry* FindEntry(const SettingsSection& section, std::string_view key) const;
  // The entries of the matching section, made empty at the end of the document when there is
  // none.
  const SettingsEntryList& FindOrCreateSection(std::string_view section);
  // The matching entry, made with an empty value at the end of its section when there is none.
  const SettingsEntry& FindOrCreateEntry(std::string_view section, std::string_view key);

  const SettingsSectionList& GetSections() const { return m_sections; }
  // False when every text stored since the document was last cleared reads back as itself from
  // the written form, and every section holds an entry (a header alone makes no section): a load
  // of the written form then gives exactly this document. True may also mean that it does.
  bool MayNotReadBack() const { return m_mayNotReadBack; }
  // The file that Save writes: the last one that Load opened or SaveAs was given.
  const std::string& GetPath() const { return m_path; }

 private:
  friend int ReadSettings(std::string_view bytes, CSettingsDocument& document);
  class Storing;

  // The bytes that a load took of a file (ReadSettingsFileBytes, which ends them before any 0x1A)
  // read in as Load reads them once the file is open: the document keeps their buffer, and its
  // texts lie there. The result as Load gives it.
  int LoadBytes(SettingsFileBytes bytes);

  // REQUIRES: bytes holds size bytes, none of them 0x1A (its callers have cut them there), and one
  // byte of room after them. Reads them in as ReadSettings does and keeps them: the texts read lie
  // in them, written over as they are stored.
  int ReadKept(std::unique_ptr<char[]> bytes, std::size_t size);

  SettingsEntry* LookUpEntry(const SettingsSection* section, std::string_view key) const;
  // The matching section, made when there is none: with a copy of name, or with name itself
  // when it was read from a file (a text that the document holds and that reads back).
  SettingsSection& SectionFor(std::string_view name, bool read = false);
  // The matching entry of section, made when there is none with the text that makeText()
  // returns (its key, a NUL, its value and a NUL), key itself being read from a file when read is
  // true; made tells which.
  template <typename MakeText>
  SettingsEntry& EntryFor(SettingsSection& section, std::string_view key, bool read,
                          MakeText makeText, bool& made);
  void StoreValue(SettingsEntry& entry, std::string_view value);
  // SetValue in the section found or made for it.
  void SetIn(SettingsSection& section, std::string_view key, std::string_view value);
  // SetValues in the section found or made for them.
  void SetValuesIn(SettingsSection& section, std::span<const SettingsValue> values);
  // SetIn with key and value cut at their first NUL already.
  void SetCutIn(SettingsSection& section, std::string_view key, std::string_view value);
  // The text of a new entry: key, a NUL, value and a NUL, copied.
  const char* NewEntryText(std::string_view key, std::string_view value);

  SettingsSectionList m_sections;
  NameTable m_sectionIndex;  // the sections by number
  // The keys by number of each section that holds too many to scan.
  std::unordered_map<const SettingsSection*, NameTable> m_keyIndexes;
  settings_storage::Texts m_texts;
  std::string m_path;
  // Set when a text that may not read back as itself is stored, or a section without entries made.
  bool m_mayNotReadBack = false;
};
