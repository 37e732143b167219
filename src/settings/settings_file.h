#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_identity.h"

// The file unit of the settings model: a document loaded from and saved to its file (the
// document's Load, Save and SaveAs are defined here), and the content a load takes of a file.

class CFile;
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

// Opens file at path as a load does: for reading, other programs' opens allowed, a missing file
// whose folder exists created empty. False when it can be neither opened nor created.
bool OpenSettingsFileForLoad(CFile& file, const std::string& path);

// The bytes that a load takes of a file: up to its end or its first 0x1A, with one byte of room
// after them (for a reader of the buffer that writes a NUL after the last text).
struct SettingsFileBytes {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  bool complete = false;  // false after a read error: the bytes are those read before it
  std::string_view View() const {
    return bytes != nullptr ? std::string_view(bytes.get(), size) : std::string_view();
  }
};

// Reads file, open for reading, as a load does, and closes it: in one buffer of about the length
// that the file had when it was opened (a read error when no buffer can hold that), larger only
// for a file that grows meanwhile. Throws std::bad_alloc when the memory for it is missing.
SettingsFileBytes ReadSettingsFileBytes(CFile& file);

// What a load of the file at path would take now; none when it cannot be opened or read.
std::optional<SettingsFileContent> ReadSettingsFileContent(const std::string& path);

// The content that a load takes of bytes.
SettingsFileContent ContentOf(std::string_view bytes);

// Saves document to path as SaveAs does, without remembering path. 1 on success, with *saved (when
// given) set to what the file then holds; 0 on failure (the file is left as it was).
int SaveSettingsFile(const CSettingsDocument& document, const std::string& path,
                     SettingsFileContent* saved = nullptr);
