#pragma once

#include <string_view>

// The reader of the text of a settings file, line by line. It hands what it reads to a handler, in
// file order, and keeps nothing: what to keep is the handler's business (a document keeps it all,
// a lookup the values of a few keys).

class CSettingsDocument;

class SettingsReadHandler {
 public:
  // A section header: name is the text between its '[' and its first ']', untrimmed, with a CR
  // LF in it read as one LF, cut at its first NUL. The entries after it, up to the next header,
  // belong to that section; those before the first header to the section with the empty name. A
  // header that no entry follows makes no section of its own. True when the handler wants the
  // entries of this header: false spares the reader their reading, up to the next header (the
  // entries before the first header are always handed on).
  virtual bool Section(std::string_view name) = 0;
  // An entry: key and value, each trimmed of its blanks at either end and cut at its first NUL
  // (a value is trimmed before it is cut, so that blanks before its NUL stay). They hold no NUL, no
  // CR and no LF. readsBack is false when the value was cut at a NUL: written, it may not read
  // back as itself.
  virtual void Entry(std::string_view key, std::string_view value, bool readsBack) = 0;

 protected:
  ~SettingsReadHandler() = default;
};

// Reads the whole text of a settings file (up to its first 0x1A), handing every section header
// and every entry to handler in file order. Returns 1 when the text was read to its end; 0 when it
// ended directly after a header's '[', inside a header, directly after a header's ']', or
// directly after a CR that ends a line: whatever came before that point has been handed on, the
// last line too when it ended in that CR.
//
// Every text handed on lies in bytes, but for a header's name that holds a CR LF, which lies in
// the reader's own copy until the call returns. The reader never looks again at the bytes of a
// text that it has handed on, nor at any before the end of that text's line: a handler that owns
// the bytes may write over them, from the start of a header's name to its ']' and from the start
// of an entry's key to its line end.
int ReadSettingsText(std::string_view bytes, SettingsReadHandler& handler);

// ReadSettingsText for bytes that hold no 0x1A, cut before it already (as ReadSettingsFileBytes
// cuts a file's bytes): the same reading, without a search of the whole text for one.
int ReadCutSettingsText(std::string_view bytes, SettingsReadHandler& handler);

// The text of a settings file read into document, each entry with the effect of SetValue; the
// result as ReadSettingsText gives it. Defined with the document, its handler.
int ReadSettings(std::string_view bytes, CSettingsDocument& document);
