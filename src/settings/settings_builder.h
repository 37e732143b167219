#pragma once

#include <cstddef>
#include <span>
#include <string_view>

class CSettingsDocument;

// The way in by which a reader of settings files fills a document, and no more: room for a file's
// bytes, which the document then holds, and the entries read from them, stored where they lie
// instead of being copied. Everyone else changes a document through its own operations.
class SettingsDocumentBuilder {
 public:
  explicit SettingsDocumentBuilder(CSettingsDocument& document) : m_document(document) {}
  SettingsDocumentBuilder(const SettingsDocumentBuilder&) = delete;
  SettingsDocumentBuilder& operator=(const SettingsDocumentBuilder&) = delete;

  // Room for size bytes that the document holds (and every text in it) until it is cleared or
  // destroyed, its index made ready for the names that so many bytes may hold.
  char* NewBuffer(std::size_t size);
  // REQUIRES: bytes is the room that NewBuffer gave last, no text lies in it yet, and used is at
  // most its size and at most size. Room for size bytes that begins with the first used bytes of
  // bytes and takes its place: the old room is given up.
  char* GrowBuffer(char* bytes, std::size_t used, std::size_t size);

  // An entry of a file as a reader hands it in: key and value lie NUL-terminated in a buffer from
  // NewBuffer, the value right after the key's NUL; they hold no NUL and no LF, and are used by no
  // other entry. readsBack is false when the value would not read back as itself from the written
  // form.
  struct ReadEntry {
    std::string_view key;
    std::string_view value;
    bool readsBack;
  };
  // SetValue for each of entries in turn, under sectionName (a text in a buffer from NewBuffer,
  // cut at its NUL), without copying the texts.
  void AppendEntries(std::string_view sectionName, std::span<const ReadEntry> entries);

  // What the document holds may not read back as itself: a read was cut short somewhere, even
  // between a section and its first entry.
  void MarkMayNotReadBack();

 private:
  CSettingsDocument& m_document;
};
