#include "settings/settings_lookup.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>

#include "settings/settings_document.h"
#include "settings/settings_file.h"
#include "settings/settings_reader.h"
#include "settings/settings_text.h"

using settings_text::CutAtNul;

namespace {

// What a load into a new document keeps of the section and keys looked up. A load stores every
// entry through SetValue, and names match as an equivalence: every header that matches the
// section adds to the one section that GetValue finds, and every entry of those whose key matches
// sets the one entry that it finds. So GetValue gives the value of the last matching entry in file
// order. The lookup cannot stop at the first: a later header may match again, in any letter case,
// and set the key again; and the result depends on the end of the file (a header left open to
// it, a lone CR as its last byte). So the whole text is read, and nothing but the matching values
// is kept.
class Lookup final : public SettingsReadHandler {
 public:
  Lookup(const SettingsLookup& lookup, std::span<std::optional<std::string>> values)
      : m_section(CutAtNul(lookup.section)), m_keys(lookup.keys), m_values(values) {}

  bool Section(std::string_view name) override {
    m_inSection = SettingsNamesMatch(name, m_section);
    return m_inSection;
  }

  void Entry(std::string_view key, std::string_view value, bool) override {
    if (!m_inSection) return;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
      // Two keys looked up may be the same name: both find the entry.
      if (SettingsNamesMatch(key, CutAtNul(m_keys[i]))) m_values[i] = value;
    }
  }

 private:
  std::string_view m_section;
  std::span<const std::string_view> m_keys;
  std::span<std::optional<std::string>> m_values;
  // Before the first header, the entries are those of the section with the empty name.
  bool m_inSection = m_section.empty();
};

// The lookup in bytes that hold no 0x1A.
int LookUpCut(std::string_view bytes, const SettingsLookup& lookup,
              std::span<std::optional<std::string>> values) {
  for (std::optional<std::string>& value : values) value.reset();
  try {
    const std::size_t count = std::min(lookup.keys.size(), values.size());
    Lookup reading({lookup.section, lookup.keys.first(count)}, values.first(count));
    return ReadCutSettingsText(bytes, reading);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace

int LookUpSettingsText(std::string_view bytes, const SettingsLookup& lookup,
                       std::span<std::optional<std::string>> values) {
  return LookUpCut(bytes.substr(0, bytes.find(settings_text::kEndOfFile)), lookup, values);
}

int LookUpSettingsText(const SettingsFileBytes& file, const SettingsLookup& lookup,
                       std::span<std::optional<std::string>> values) {
  return LookUpCut(file.View(), lookup, values);
}
