#pragma once

#include <string>

class CSettingsDocument;

// The document as a settings file holds it: for each section in order, "[name]", then each entry
// as "key=value", then an empty line, every line ending in CR LF; texts exactly as stored, except
// that an LF inside one is written as CR LF too. An empty document gives no bytes at all.
std::string WriteSettings(const CSettingsDocument& document);
