#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct SettingsFileBytes;

// Lookups in a settings file that build no document: for the small files of an aircraft, of
// which the registration needs a value or two. A lookup gives, for one section and a few keys,
// exactly what reading the file's bytes into a new document followed by GetValue for each key
// gives, and the result that the reading gives.

// One section and the keys looked up in it. Texts end at their first NUL, as GetValue takes them.
struct SettingsLookup {
  std::string_view section;
  std::span<const std::string_view> keys;
};

// REQUIRES: values has as many elements as lookup.keys. Reads the text of a settings file (up to
// its first 0x1A) as a load into a new document would, and sets each element of values to the
// value that GetValue would give for the key of the same place, copied, or to none where GetValue
// would give its default. Returns what ReadSettings returns: 1 when the text reads to its end, 0
// when it does not (the values are then those of what was read before) and when the memory for it
// is missing.
int LookUpSettingsText(std::string_view bytes, const SettingsLookup& lookup,
                       std::span<std::optional<std::string>> values);

// The same for the bytes that ReadSettingsFileBytes took of a file, which end before any 0x1A
// already: they are not searched for one again.
int LookUpSettingsText(const SettingsFileBytes& file, const SettingsLookup& lookup,
                       std::span<std::optional<std::string>> values);
