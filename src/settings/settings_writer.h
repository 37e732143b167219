#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "settings/settings_document.h"

// The writer of a document's written form, whole or a piece at a time.

// The document as a settings file holds it: for each section in order, "[name]", then each entry
// as "key=value", then an empty line, every line ending in CR LF; texts exactly as stored, except
// that an LF inside one is written as CR LF too. An empty document gives no bytes at all.
std::string WriteSettings(const CSettingsDocument& document);

// The same bytes as WriteSettings, handed to take in order, a piece of some KiB at a time, so that
// the written form is never in memory whole. Stops as soon as take returns false, and then returns
// false; true when every piece was taken.
bool WriteSettingsInPieces(const CSettingsDocument& document,
                           const std::function<bool(std::string_view)>& take);
