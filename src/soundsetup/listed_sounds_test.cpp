#include "soundsetup/listed_sounds.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings_document.h"

namespace {

TEST(SoundListKey, PadsToThreeDigits) {
  EXPECT_EQ(SoundListKey(1), "SoundFile001");
  EXPECT_EQ(SoundListKey(42), "SoundFile042");
  EXPECT_EQ(SoundListKey(999), "SoundFile999");
  EXPECT_EQ(SoundListKey(1000), "SoundFile1000");
}

// The list ends before the first index that holds nothing: a missing entry or "error". Names
// compare byte for byte.
TEST(ListedSounds, EndsAtTheFirstIndexThatHoldsNothing) {
  const struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> entries;
    std::size_t end;
    std::vector<const char*> listed;
    std::vector<const char*> notListed;
  } cases[] = {
      {"no list", {}, 1, {}, {"a.wav"}},
      {"two entries",
       {{"SoundFile001", "a.wav"}, {"soundfile002", "b.wav"}},
       3,
       {"a.wav", "b.wav"},
       {"A.WAV"}},
      {"a gap", {{"SoundFile001", "a.wav"}, {"SoundFile003", "c.wav"}}, 2, {"a.wav"}, {"c.wav"}},
      {"the sentinel",
       {{"SoundFile001", "a.wav"}, {"SoundFile002", "error"}, {"SoundFile003", "c.wav"}},
       2,
       {"a.wav"},
       {"c.wav"}},
      {"an empty value", {{"SoundFile001", ""}, {"SoundFile002", "b.wav"}}, 3, {"", "b.wav"}, {}},
  };
  for (const Case& c : cases) {
    CSettingsDocument list;
    for (const auto& [key, value] : c.entries) list.SetValue("SoundList", key, value);
    ListedSounds listed;
    listed.ReadOn(list);
    EXPECT_EQ(listed.End(), c.end) << c.what;
    for (const char* sound : c.listed) EXPECT_TRUE(listed.Lists(sound)) << c.what << ": " << sound;
    for (const char* sound : c.notListed) {
      EXPECT_FALSE(listed.Lists(sound)) << c.what << ": " << sound;
    }
  }
}

// Read on as the list grows at its end: an entry appended there closes a gap, so the entries
// stored past it are read on too; after Reset the list is read from its first entry again.
TEST(ListedSounds, ReadsOnFromWhereItStopped) {
  CSettingsDocument list;
  list.SetValue("SoundList", "SoundFile001", "a.wav");
  list.SetValue("SoundList", "SoundFile003", "past_a_gap.wav");
  ListedSounds listed;
  listed.ReadOn(list);
  EXPECT_EQ(listed.End(), 2u);
  EXPECT_FALSE(listed.Lists("past_a_gap.wav"));

  list.SetValue("SoundList", "SoundFile002", "b.wav");
  listed.ReadOn(list);
  EXPECT_EQ(listed.End(), 4u);
  EXPECT_TRUE(listed.Lists("a.wav"));
  EXPECT_TRUE(listed.Lists("b.wav"));
  EXPECT_TRUE(listed.Lists("past_a_gap.wav"));

  list.SetValue("SoundList", "SoundFile002", "error");
  listed.Reset();
  listed.ReadOn(list);
  EXPECT_EQ(listed.End(), 2u);
  EXPECT_FALSE(listed.Lists("b.wav"));
}

// A list that grows by one sound at a time well past the room taken at the first read, each
// sound listed twice: every one is found, and no other name.
TEST(ListedSounds, FindsEverySoundOfAListThatGrows) {
  CSettingsDocument list;
  ListedSounds listed;
  listed.ReadOn(list);
  constexpr std::size_t kSounds = 700;
  for (std::size_t i = 0; i < 2 * kSounds; ++i) {
    list.SetValue("SoundList", SoundListKey(i + 1), "s" + std::to_string(i % kSounds) + ".wav");
    listed.ReadOn(list);
  }
  EXPECT_EQ(listed.End(), 2 * kSounds + 1);
  for (std::size_t i = 0; i < kSounds; ++i) {
    ASSERT_TRUE(listed.Lists("s" + std::to_string(i) + ".wav")) << i;
    ASSERT_FALSE(listed.Lists("t" + std::to_string(i) + ".wav")) << i;
  }
}

}  // namespace
