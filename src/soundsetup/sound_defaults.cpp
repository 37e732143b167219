#include "soundsetup/sound_defaults.h"

#include "settings/settings_document.h"

namespace {

// The game reads these as text: the distances keep their two decimals.
constexpr SettingsValue kSoundDefaults[] = {
    {"Priority", "NORMAL"},     {"3DSound", "TRUE"},        {"DopplerEffect", "TRUE"},
    {"Looped", "TRUE"},         {"NumBuffers", "4"},        {"MaxDist", "2000.00"},
    {"MinDist", "150.00"},      {"InsideConeAngle", "300"}, {"OutsideConeAngle", "360"},
    {"ConeOutsideVolume", "1"},
};

}  // namespace

std::span<const SettingsValue> SoundDefaults() { return kSoundDefaults; }

void WriteSoundDefaults(CSettingsDocument& document, std::string_view soundName) {
  // Checked once, set for every new sound with one copy.
  static const SettingsValueSet defaults(kSoundDefaults);
  document.SetValues(soundName, defaults);
}
