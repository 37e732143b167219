#pragma once

#include <span>
#include <string_view>

#include "settings/settings_document.h"

// Gives the sound named soundName the game's ten default 3D playback parameters in the sound
// list held by document: each is set in the section of that name, in a fixed order, replacing a
// value set by hand; a missing key goes to the end of the section, a missing section to the end
// of the document.
void WriteSoundDefaults(CSettingsDocument& document, std::string_view soundName);

// The ten parameters, in the order in which WriteSoundDefaults sets them.
std::span<const SettingsValue> SoundDefaults();
