#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_identity.h"

// The file unit of the settings model: a document loaded from and saved to its file (the
// document's Load, Save and SaveAs are defined here), and the content a load takes of a file.

class CSettingsDocument;

// What a load takes of a settings file: its bytes up to the first 0x1A (nothing after it is part
// of the settings), as their count and a 64-bit digest. Two files of equal content load alike; a
// file changed by another program shows another content (but for a chance of 2^-64).
struct SettingsFileContent {
  std::uint64_t size = 0;
  std::uint64_t digest = 0;
  bool operator==(const SettingsFileContent&) const = default;
};

// What a load found: the content it took, and which file it read (none when it opened none).
struct SettingsFileLoad {
  SettingsFileContent content;
  std::optional<platform::FileIdentity> identity;
};

// What a load of the file at path would take now; none when it cannot be opened or read.
std::optional<SettingsFileContent> ReadSettingsFileContent(const std::string& path);

// The content that a load takes of bytes.
SettingsFileContent ContentOf(std::string_view bytes);

// Saves document to path as SaveAs does, without remembering path. 1 on success, with saved set to
// what the file then holds; 0 on failure (the file is left as it was).
int SaveSettingsFile(const CSettingsDocument& document, const std::string& path,
                     SettingsFileContent& saved);
