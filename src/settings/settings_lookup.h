#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Lookups in a settings file that build no document: for the small files of an aircraft, of
// which the registration needs a value or two. Each gives, for one section and a few keys,
// exactly what a Load into a new document followed by GetValue for each key gives, and the result
// that the Load gives.

class CFile;
struct SettingsFileLoad;

// One section and the keys looked up in it. Texts end at their first NUL, as GetValue takes them.
struct SettingsLookup {
  std::string_view section;
  std::span<const std::string_view> keys;
};

// REQUIRES: values has as many elements as lookup.keys. Reads the file at path as Load does (a
// missing file whose folder exists is created empty) and sets each element of values to the value
// that GetValue gives for the key of the same place, copied, or to none where GetValue gives its
// default. Returns what Load returns: 0 when the file can be neither opened nor created (every
// value none), when it does not read to its end (the values are those of what was read before),
// and when the memory for it is missing; 1 otherwise. loaded, when given, gets what the load took
// of the file and which file it was, as Load's gets.
int LookUpSettings(std::string_view path, const SettingsLookup& lookup,
                   std::span<std::optional<std::string>> values,
                   SettingsFileLoad* loaded = nullptr);
// The same from file, which the caller opened for reading (and may have asked for its length and
// identity); the file is closed when it returns.
int LookUpSettings(CFile& file, const SettingsLookup& lookup,
                   std::span<std::optional<std::string>> values);
// The same in the text of a settings file, as ReadSettings reads it into a new document.
int LookUpSettingsText(std::string_view bytes, const SettingsLookup& lookup,
                       std::span<std::optional<std::string>> values);
