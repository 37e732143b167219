#include "soundsetup/sound_defaults.h"

#include "settings/settings_document.h"

namespace {

// The game reads these as text: the distances keep their two decimals.
constexpr SoundDefault kSoundDefaults[] = {
    {"Priority", "NORMAL"},     {"3DSound", "TRUE"},        {"DopplerEffect", "TRUE"},
    {"Looped", "TRUE"},         {"NumBuffers", "4"},        {"MaxDist", "2000.00"},
    {"MinDist", "150.00"},      {"InsideConeAngle", "300"}, {"OutsideConeAngle", "360"},
    {"ConeOutsideVolume", "1"},
};

}  // namespace

std::span<const SoundDefault> SoundDefaults() { return kSoundDefaults; }

void WriteSoundDefaults(CSettingsDocument& document, std::string_view soundName) {
  for (const SoundDefault& parameter : kSoundDefaults) {
    document.SetValue(soundName, parameter.key, parameter.value);
  }
}
