// Feeds arbitrary bytes to the settings reader, in memory and as a file through Load, and checks
// what every document must be after it: the same result and content as a plain reader that takes
// one character at a time and scans lists in creation order, each record found again by its own
// name through the indexes, no two names of one list that match, every section with an entry,
// every stored text cut at its NUL and NUL-terminated, the same result and content through Load,
// and a save that writes exactly the written form. A document changed after its load that says
// every text reads back is what a load of its written form gives, and a load takes the content
// that the save says it wrote.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_work_folder.h"
#include "platform/code_page.h"
#include "settings/settings_document.h"
#include "settings/settings_file.h"
#include "settings/settings_reader.h"
#include "settings/settings_text.h"
#include "settings/settings_writer.h"
#include "settings_input.h"

namespace {

using platform::CharacterLength;
using settings_text::CutAtNul;
using settings_text::IsBlank;

// Pairwise checks cost the square of the count; beyond this many names they are left out.
constexpr std::size_t kPairwiseLimit = 128;

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "settings document broken: %s\n", what);
    std::abort();
  }
}

void RequireStoredText(std::string_view text) {
  Require(text.data() != nullptr && text.data()[text.size()] == '\0', "text not NUL-terminated");
  Require(text.find('\0') == std::string_view::npos, "text holds a NUL");
}

void CheckDocument(const CSettingsDocument& document) {
  const SettingsSectionList& sections = document.GetSections();
  std::size_t sectionIndex = 0;
  for (const SettingsSection& section : sections) {
    RequireStoredText(section.name);
    Require(!section.entries.empty(), "a section read from a file without an entry");
    Require(document.FindSection(section.name) == &section.entries, "section not found as itself");
    std::size_t entryIndex = 0;
    for (const SettingsEntry& entry : section.entries) {
      RequireStoredText(entry.key());
      RequireStoredText(entry.value());
      Require(document.FindEntry(section.name, entry.key()) == &entry, "entry not found as itself");
      Require(document.GetValue(section.name, entry.key(), "").data() == entry.value().data(),
              "value not the stored one");
      if (section.entries.size() <= kPairwiseLimit) {
        std::size_t otherIndex = 0;
        for (const SettingsEntry& other : section.entries) {
          if (otherIndex++ > entryIndex) {
            Require(!SettingsNamesMatch(entry.key(), other.key()), "two keys of a section match");
          }
        }
      }
      ++entryIndex;
    }
    if (sections.size() <= kPairwiseLimit) {
      std::size_t otherIndex = 0;
      for (const SettingsSection& other : sections) {
        if (otherIndex++ > sectionIndex) {
          Require(!SettingsNamesMatch(section.name, other.name), "two sections match");
        }
      }
    }
    ++sectionIndex;
  }
}

std::string ContentsText(const CSettingsDocument& document) {
  std::string text;
  for (const SettingsSection& section : document.GetSections()) {
    text.append(section.name).push_back('\1');
    for (const SettingsEntry& entry : section.entries) {
      text.append(entry.key()).push_back('\2');
      text.append(entry.value()).push_back('\3');
    }
  }
  return text;
}

// The reader as the game's files have always been read: character by character through the
// input's four operations and its line and header reads, into plain lists searched from the
// first record on.
class PlainReader {
 public:
  int Read(std::string_view bytes) {
    SettingsInput input(bytes);
    std::string section;
    while (input.HasNext()) {
      if (input.Take() == '[') {
        ReadHeaderName(input, section);
        input.Skip();  // the character after the ']', whatever it is
      } else {
        input.GiveBack();
      }
      ReadEntryLine(ReadLine(input), section);
    }
    return input.HasFailed() ? 0 : 1;
  }

  std::string ContentsText() const {
    std::string text;
    for (const auto& [name, entries] : m_sections) {
      text.append(name).push_back('\1');
      for (const auto& [key, value] : entries) {
        text.append(key).push_back('\2');
        text.append(value).push_back('\3');
      }
    }
    return text;
  }

 private:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  static std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin])) ++begin;
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
      const std::size_t length = CharacterLength(text, i);
      if (length > 1 || !IsBlank(text[i])) end = i + length;
      i += length;
    }
    return text.substr(begin, end - begin);
  }

  void ReadEntryLine(std::string_view line, std::string_view section) {
    if (line.empty() || line[0] == '\0' || line[0] == ';' || line[0] == '/' || line[0] == '\'') {
      return;
    }
    std::size_t equals = 0;
    while (equals < line.size() && line[equals] != '\0' && line[equals] != '=') {
      equals += CharacterLength(line, equals);
    }
    if (equals >= line.size() || line[equals] != '=') return;
    Set(CutAtNul(section), CutAtNul(Trim(line.substr(0, equals))),
        CutAtNul(Trim(line.substr(equals + 1))));
  }

  void Set(std::string_view section, std::string_view key, std::string_view value) {
    Entries* entries = nullptr;
    for (auto& [name, list] : m_sections) {
      if (SettingsNamesMatch(name, section)) {
        entries = &list;
        break;
      }
    }
    if (entries == nullptr) entries = &m_sections.emplace_back(section, Entries{}).second;
    for (auto& [entryKey, entryValue] : *entries) {
      if (SettingsNamesMatch(entryKey, key)) {
        entryValue = value;
        return;
      }
    }
    entries->emplace_back(key, value);
  }

  std::vector<std::pair<std::string, Entries>> m_sections;
};

const std::filesystem::path& WorkFolder() { return FuzzWorkFolder("settings-load-fuzz"); }

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  CSettingsDocument inMemory;
  const int result = ReadSettings(bytes, inMemory);
  Require(result == 0 || result == 1, "result neither 0 nor 1");
  CheckDocument(inMemory);
  PlainReader plain;
  Require(plain.Read(bytes) == result, "the plain reader gives another result");
  Require(plain.ContentsText() == ContentsText(inMemory), "the plain reader reads otherwise");
  const std::string written = WriteSettings(inMemory);
  Require(written.empty() == inMemory.GetSections().empty(), "written form empty or not");

  // The same bytes as a file, through Load and SaveAs.
  const std::filesystem::path file = WorkFolder() / "soundlist.ini";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(static_cast<bool>(out), "cannot write the input file");
  }
  CSettingsDocument loaded;
  Require(loaded.Load(ProductPath(file)) == result, "Load and the reader disagree on the result");
  Require(ContentsText(loaded) == ContentsText(inMemory), "Load and the reader disagree");
  Require(loaded.SaveAs(ProductPath(WorkFolder() / "saved.ini")) == 1, "save failed");
  Require(ReadWholeFile(WorkFolder() / "saved.ini") == written, "save wrote other bytes");

  // Reading the written form again must keep every invariant too (it need not give the same
  // document: names holding ']' or keys holding '=' do not read back the same).
  CSettingsDocument reread;
  ReadSettings(written, reread);
  CheckDocument(reread);

  // What follows the first 0x1A (which ends what a load reads) is a list of changes, each
  // "section\x1ekey\x1evalue" and separated by \x1f; a change without a value makes only the
  // section. Made to the loaded document, then the document is reloaded from its own written
  // form: that must give what a fresh load of the form gives, and a document that says every text
  // reads back must be exactly that.
  // A change that is "\x1d" alone saves the document to its file first, which must then hold its
  // written form.
  const std::size_t end = bytes.find('\x1a');
  std::string_view changes = end == std::string_view::npos ? "" : bytes.substr(end + 1);
  while (!changes.empty()) {
    const std::size_t next = changes.find('\x1f');
    const std::string_view change = changes.substr(0, next);
    changes = next == std::string_view::npos ? "" : changes.substr(next + 1);
    if (change == "\x1d") {
      Require(loaded.Save() == 1, "a save between changes failed");
      Require(ReadWholeFile(WorkFolder() / "saved.ini") == WriteSettings(loaded),
              "a save between changes wrote other bytes than the written form");
      continue;
    }
    const std::size_t first = change.find('\x1e');
    const std::size_t second =
        first == std::string_view::npos ? first : change.find('\x1e', first + 1);
    if (second == std::string_view::npos) {
      loaded.FindOrCreateSection(change.substr(0, first));
    } else {
      loaded.SetValue(change.substr(0, first), change.substr(first + 1, second - first - 1),
                      change.substr(second + 1));
    }
  }
  const std::string before = ContentsText(loaded);
  const bool readsBack = !loaded.MayNotReadBack();
  const std::filesystem::path own = WorkFolder() / "own.ini";
  SettingsFileContent saved;
  Require(SaveSettingsFile(loaded, ProductPath(own), &saved) == 1,
          "save of the changed document failed");
  CSettingsDocument fresh;
  SettingsFileLoad read;
  const int freshResult = fresh.Load(ProductPath(own), read);
  if (readsBack) {
    Require(freshResult == 1 && ContentsText(fresh) == before,
            "a document that says it reads back does not");
  }
  Require(read.content == saved, "a load takes other content than the save says it wrote");
  Require(ReadSettingsFileContent(ProductPath(own)) == saved, "the file holds other content");
  CheckDocument(fresh);
  return 0;
}
