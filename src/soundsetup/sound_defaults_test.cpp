/*
 * Checks, on a list held only in memory, that giving a sound its defaults reuses a section and a
 * key spelled in other letter case, appends the missing keys in table order and makes a new
 * section for an unlisted sound.
 */
#include "soundsetup/sound_defaults.h"

#include <gtest/gtest.h>

#include <iterator>

#include "settings/settings_document.h"

namespace {

TEST(SoundDefaults, ReplaceValuesInPlaceAndAppendTheRest) {
  CSettingsDocument document;
  document.SetValue("Other", "X", "1");
  // Looped is fourth in the defaults table but stays first here, spelling kept, because its value
  // is replaced where it stands.
  document.SetValue("ENGINE", "looped", "FALSE");
  WriteSoundDefaults(document, "Engine");
  WriteSoundDefaults(document, "Burner");
  const char* expected[][3] = {
      {"Other", "X", "1"},
      {"ENGINE", "looped", "TRUE"},
      {"ENGINE", "Priority", "NORMAL"},
      {"ENGINE", "3DSound", "TRUE"},
      {"ENGINE", "DopplerEffect", "TRUE"},
      {"ENGINE", "NumBuffers", "4"},
      {"ENGINE", "MaxDist", "2000.00"},
      {"ENGINE", "MinDist", "150.00"},
      {"ENGINE", "InsideConeAngle", "300"},
      {"ENGINE", "OutsideConeAngle", "360"},
      {"ENGINE", "ConeOutsideVolume", "1"},
  };
  std::size_t i = 0;
  std::size_t sections = 0;
  for (const SettingsSection& section : document.GetSections()) {
    ++sections;
    if (section.name == "Burner") {
      EXPECT_EQ(section.entries.size(), 10u);
      continue;
    }
    for (const SettingsEntry& entry : section.entries) {
      ASSERT_LT(i, std::size(expected));
      EXPECT_EQ(section.name, expected[i][0]);
      EXPECT_EQ(entry.key(), expected[i][1]);
      EXPECT_EQ(entry.value(), expected[i][2]);
      ++i;
    }
  }
  // The loop alone would pass on missing entries; 1 + 10 rows must be used up.
  EXPECT_EQ(i, std::size(expected));
  EXPECT_EQ(sections, 3u);
}

}  // namespace
