// Feeds arbitrary bytes to the settings lookups, in memory and as a file, and checks that they give
// what a load into a new document and GetValue give: the same result, and for every key looked
// up the same value or none. The keys looked up are those that follow the first 0x1A (which ends
// what a load reads), as "section\x1ekey\x1ekey...", lookups separated by \x1f; and those of the
// document itself: each section read with each of its keys, in other letter case too, and a key
// that it does not hold.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_work_folder.h"
#include "platform/file.h"
#include "settings/settings_document.h"
#include "settings/settings_file.h"
#include "settings/settings_lookup.h"
#include "settings/settings_reader.h"
#include "stored_values.h"

namespace {

// Lookups of the document's own names, at most this many sections and keys of each.
constexpr std::size_t kMostSections = 8;
constexpr std::size_t kMostKeys = 8;

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "settings lookup differs from a load: %s\n", what);
    std::abort();
  }
}

struct Query {
  std::string section;
  std::vector<std::string> keys;
};

std::string OtherCase(std::string_view text) {
  std::string other(text);
  for (char& c : other) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::islower(byte)) {
      c = static_cast<char>(std::toupper(byte));
    } else if (std::isupper(byte)) {
      c = static_cast<char>(std::tolower(byte));
    }
  }
  return other;
}

std::vector<Query> QueriesOf(std::string_view bytes, const CSettingsDocument& document) {
  std::vector<Query> queries;
  const std::size_t end = bytes.find('\x1a');
  std::string_view given = end == std::string_view::npos ? "" : bytes.substr(end + 1);
  while (!given.empty()) {
    const std::size_t next = given.find('\x1f');
    std::string_view lookup = given.substr(0, next);
    given = next == std::string_view::npos ? "" : given.substr(next + 1);
    Query& query = queries.emplace_back();
    const std::size_t sectionEnd = lookup.find('\x1e');
    query.section = lookup.substr(0, sectionEnd);
    lookup = sectionEnd == std::string_view::npos ? "" : lookup.substr(sectionEnd + 1);
    while (!lookup.empty()) {
      const std::size_t keyEnd = lookup.find('\x1e');
      query.keys.emplace_back(lookup.substr(0, keyEnd));
      lookup = keyEnd == std::string_view::npos ? "" : lookup.substr(keyEnd + 1);
    }
  }
  std::size_t sections = 0;
  for (const SettingsSection& section : document.GetSections()) {
    if (sections++ == kMostSections) break;
    Query& query = queries.emplace_back();
    query.section = OtherCase(section.name);
    std::size_t keys = 0;
    for (const SettingsEntry& entry : section.entries) {
      if (keys++ == kMostKeys) break;
      query.keys.emplace_back(entry.key());
      query.keys.push_back(OtherCase(entry.key()));
    }
    query.keys.emplace_back("no such key \x01");
  }
  queries.push_back({"no such section \x01", {"k"}});
  return queries;
}

using Values = std::vector<std::optional<std::string>>;

const std::filesystem::path& WorkFolder() { return FuzzWorkFolder("settings-lookup-fuzz"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CSettingsDocument document;
  const int result = ReadSettings(bytes, document);

  const std::filesystem::path file = WorkFolder() / "aircraft.dat";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(static_cast<bool>(out), "cannot write the input file");
  }
  SettingsFileLoad documentLoad;
  CSettingsDocument loaded;
  Require(loaded.Load(ProductPath(file), documentLoad) == result, "Load and the reader disagree");

  for (const Query& query : QueriesOf(bytes, document)) {
    const Values expected = StoredValues(document, query.section, query.keys);
    const std::vector<std::string_view> keys(query.keys.begin(), query.keys.end());
    const SettingsLookup lookup{query.section, keys};
    Values values(keys.size(), std::string("stale"));
    Require(LookUpSettingsText(bytes, lookup, values) == result, "another result in memory");
    Require(values == expected, "other values in memory");

    // The file's bytes as the run reads an aircraft's file.
    CFile open;
    Require(open.Open(ProductPath(file), CFile::modeRead | CFile::shareExclusive),
            "cannot open the input file");
    const SettingsFileBytes read = ReadSettingsFileBytes(open);
    Require(ContentOf(read.View()) == documentLoad.content, "another content taken of the file");
    values.assign(keys.size(), std::string("stale"));
    Require(LookUpSettingsText(read, lookup, values) == result, "another result from the file");
    Require(values == expected, "other values from the file");
  }
  return 0;
}
