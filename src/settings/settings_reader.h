#pragma once

#include <cstddef>
#include <string_view>

// The reader of the text of a settings file, line by line, into a document.

class CSettingsDocument;
class SettingsDocumentBuilder;

// Reads the whole text of a settings file into document, each entry with the effect of
// SetValue, under the section of the header above it (the section with the empty name before
// the first header). Returns 1 when the text was read to its end; 0 when it ended directly after
// a header's '[', inside a header, directly after a header's ']', or directly after a CR that
// ends a line. What was read before that stays in the document.
int ReadSettings(std::string_view bytes, CSettingsDocument& document);

// Room that a buffer for ReadSettingsBuffer has after the bytes of the file: the reader puts an
// LF there, so that the scan of the last line stops.
constexpr std::size_t kReadBufferPadding = 1;

// ReadSettings for the first size bytes at bytes, which hold no 0x1A and are followed by
// kReadBufferPadding bytes of room, in a buffer that builder gave (which its document then
// holds): the texts are stored where they lie, and the reader overwrites the bytes of the file as
// it goes.
int ReadSettingsBuffer(char* bytes, std::size_t size, SettingsDocumentBuilder& builder);
