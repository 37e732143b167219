#pragma once

#include <cstddef>
#include <memory>

class CSettingsDocument;

// The way in by which the file unit fills a document with what a file holds, and no more: the
// file's bytes, which the document then keeps, read into it with the texts stored where they lie
// instead of being copied. Everyone else changes a document through its own operations.
class SettingsDocumentBuilder {
 public:
  explicit SettingsDocumentBuilder(CSettingsDocument& document) : m_document(document) {}
  SettingsDocumentBuilder(const SettingsDocumentBuilder&) = delete;
  SettingsDocumentBuilder& operator=(const SettingsDocumentBuilder&) = delete;

  // REQUIRES: bytes holds size bytes and one byte of room after them. Reads them into the
  // document as ReadSettings does, and keeps them there: the texts read lie in them, which are
  // written over as the document stores them.
  int Read(std::unique_ptr<char[]> bytes, std::size_t size);

  // What the document holds may not read back as itself: a read was cut short somewhere, even
  // between a section and its first entry.
  void MarkMayNotReadBack();

 private:
  CSettingsDocument& m_document;
};
