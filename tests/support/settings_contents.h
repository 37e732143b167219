#pragma once

#include <string>
#include <utility>
#include <vector>

#include "settings/settings_document.h"

// What a document holds, as plain values that tests compare and GoogleTest prints: its sections in
// order, each with its name and its entries in order.
using SettingsEntries = std::vector<std::pair<std::string, std::string>>;
using SettingsContents = std::vector<std::pair<std::string, SettingsEntries>>;

inline SettingsContents ContentsOf(const CSettingsDocument& document) {
  SettingsContents contents;
  for (const SettingsSection& section : document.GetSections()) {
    SettingsEntries entries;
    for (const SettingsEntry& entry : section.entries) {
      entries.emplace_back(std::string(entry.key()), std::string(entry.value()));
    }
    contents.emplace_back(std::string(section.name), std::move(entries));
  }
  return contents;
}
