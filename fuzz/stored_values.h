#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_document.h"

// What a document gives GetValue for each of keys in section: the stored value, or none where
// GetValue gives back its default itself. The oracle that a lookup of the same keys in the text the
// document was read from is held against.
template <typename Keys>
std::vector<std::optional<std::string>> StoredValues(const CSettingsDocument& document,
                                                     std::string_view section, const Keys& keys) {
  static constexpr std::string_view kDefault = "error";
  std::vector<std::optional<std::string>> values;
  for (const auto& key : keys) {
    const std::string_view value = document.GetValue(section, key, kDefault);
    if (value.data() == kDefault.data()) {
      values.emplace_back();
    } else {
      values.emplace_back(value);
    }
  }
  return values;
}
