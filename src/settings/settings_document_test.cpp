/*
 * Checks the settings document held in memory: storing by name, lookups, clearing, how long stored
 * texts and records stay put, and the name comparison beneath it all. A table of cases is played
 * into fresh documents through three ways of storing, which must all end in the same contents and
 * the same read-back flag. A long pseudo-random run then compares the document's lookups with a
 * plain scan that serves as the reference. Whole documents are compared through ContentsOf, so
 * order and the first spelling of names count, while single lookups are often compared by address
 * to tell a stored text from the default or from a copy. The double-byte tests run only under a
 * code page that has lead bytes.
 */
#include "settings/settings_document.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "support/settings_contents.h"

namespace {

using namespace std::string_literals;

// GetValue hands this very text back on a miss, so the tests compare data() with its address: a
// stored value that merely reads the same would not pass for a miss.
constexpr std::string_view kDefault = "error";

// One store of a case, applied in the order listed. The fields are std::string because some cases
// put NUL bytes inside a text, and the document has to receive the bytes after the NUL too.
struct Set {
  std::string section;
  std::string key;
  std::string value;
};

// A lookup made once all sets of a case are done. An expected "" means an entry with an empty
// value, which differs from nullptr, where no entry may be found.
struct Lookup {
  std::string section;
  std::string key;
  const char* expected;  // nullptr: the default itself
};

// The expected contents list sections and entries in order of creation with the spelling first
// stored, so a wrong place or a replaced name fails as a wrong value does.
struct ModelCase {
  const char* what;
  std::vector<Set> sets;
  SettingsContents expected;
  std::vector<Lookup> lookups;
};

TEST(SettingsDocument, StoresAndLooksUpByName) {
  // Several names are picked to be near misses. '@' and '`' are 0x20 apart, as 'A' and 'a' are, so
  // folding by that bit alone would merge them; "MaxDist" is the start of "MaxDistance", so
  // comparing only the shorter length would overwrite the wrong entry. "\0abcdefgh" has its NUL
  // first and is therefore stored as an empty value.
  const ModelCase cases[] = {
      {"letter case folds; the first names stay, the last value counts",
       {{"Sound", "EngineSoundName", "a"},
        {"sound", "enginesoundname", "b"},
        {"SOUND", "ENGINESOUNDNAME", "c"}},
       {{"Sound", {{"EngineSoundName", "c"}}}},
       {{"sOuNd", "engineSOUNDname", "c"}, {"Sound", "AfterburnerSoundName", nullptr}}},
      {"setting a key again leaves it in its place",
       {{"A", "k1", "1"}, {"A", "k2", "2"}, {"A", "k3", "3"}, {"a", "K1", "4"}},
       {{"A", {{"k1", "4"}, {"k2", "2"}, {"k3", "3"}}}},
       {}},
      {"new keys go to the end of their section, new sections to the end",
       {{"A", "x", "1"}, {"B", "y", "2"}, {"A", "z", "3"}, {"C", "w", "4"}},
       {{"A", {{"x", "1"}, {"z", "3"}}}, {"B", {{"y", "2"}}}, {"C", {{"w", "4"}}}},
       {{"B", "x", nullptr}, {"C", "w", "4"}}},
      {"the empty text is an ordinary name",
       {{"", "", "v"}, {"", "k", "w"}, {"S", "", "u"}},
       {{"", {{"", "v"}, {"k", "w"}}}, {"S", {{"", "u"}}}},
       {{"", "", "v"}, {"S", "", "u"}, {"S", "k", nullptr}}},
      {"names are not trimmed",
       {{" Sound", "k", "1"}, {"Sound", "k", "2"}, {"Sound ", "k ", "3"}},
       {{" Sound", {{"k", "1"}}}, {"Sound", {{"k", "2"}}}, {"Sound ", {{"k ", "3"}}}},
       {{"Sound", "k", "2"}, {"Sound ", "k", nullptr}, {"sound ", "K ", "3"}}},
      {"only ASCII letters fold",
       {{"\xC9", "k", "1"},
        {"\xE9", "k", "2"},
        {"@", "k", "3"},
        {"`", "k", "4"},
        {"[", "k", "5"},
        {"{", "k", "6"},
        {"S", "^", "7"},
        {"S", "~", "8"}},
       {{"\xC9", {{"k", "1"}}},
        {"\xE9", {{"k", "2"}}},
        {"@", {{"k", "3"}}},
        {"`", {{"k", "4"}}},
        {"[", {{"k", "5"}}},
        {"{", {{"k", "6"}}},
        {"S", {{"^", "7"}, {"~", "8"}}}},
       {{"\xC9", "K", "1"}, {"s", "~", "8"}}},
      {"texts end at their first NUL",
       {{"Sound\0junk"s, "Key\0junk"s, "value\0junk"s}},
       {{"Sound", {{"Key", "value"}}}},
       {{"Sound\0x"s, "Key\0y"s, "value"}, {"Sound", "Key\0"s, "value"}}},
      {"texts end at their first NUL, wherever in the text it is",
       {{"EngineSoun\0d"s, "0123456789abcde\0"s, "\0abcdefgh"s},
        {"EngineSoun", "0123456789abcdef\0"s, "abcdefgh\0x\0"s}},
       {{"EngineSoun", {{"0123456789abcde", ""}, {"0123456789abcdef", "abcdefgh"}}}},
       {{"EngineSoun\0\0\0\0\0"s, "0123456789abcde\0junk"s, ""}}},
      {"a key that begins a stored one is a key of its own, at the stored one's place too",
       {{"S", "MaxDistance", "1"}, {"s", "MaxDist", "2"}, {"S", "MaxDistance", "3"}},
       {{"S", {{"MaxDistance", "3"}, {"MaxDist", "2"}}}},
       {{"S", "maxdist", "2"}}},
      {"keys set together match each other as they match stored ones",
       {{"S", "Looped", "1"}, {"S", "k", "2"}, {"S", "LOOPED", "3"}, {"S", "K\0x"s, "4"}},
       {{"S", {{"Looped", "3"}, {"k", "4"}}}},
       {{"s", "looped", "3"}}},
      {"a set with a text that may not read back is stored as SetValue stores it",
       {{"T", "k", " v"}, {"T", "j", "w"}},
       {{"T", {{"k", " v"}, {"j", "w"}}}},
       {{"T", "K", " v"}}},
      {"an empty value is a value, not the default",
       {{"S", "k", "v"}, {"S", "k", ""}},
       {{"S", {{"k", ""}}}},
       {{"S", "k", ""}}},
  };
  // Each case is made by SetValue one at a time, and by SetValues for each run of sets under the
  // same section text, of the values themselves and of a set made of them (which a section that
  // holds nothing takes in one copy when its texts allow).
  enum class By { kSetValue, kSetValues, kValueSet };
  for (const ModelCase& c : cases) {
    // Declared outside the loop over the ways because kSetValue runs first and leaves its answer
    // here for the other two to be measured against.
    bool mayNotReadBack = false;  // as SetValue leaves it
    for (const By by : {By::kSetValue, By::kSetValues, By::kValueSet}) {
      SCOPED_TRACE(std::string(c.what) + (by == By::kSetValues  ? ", by SetValues"
                                          : by == By::kValueSet ? ", by a set of values"
                                                                : ""));
      CSettingsDocument document;
      // i is the first set not yet stored and end the one after the last stored in this round:
      // SetValue takes one set a round, the other ways a whole run.
      for (std::size_t i = 0; i < c.sets.size();) {
        std::size_t end = i + 1;
        if (by == By::kSetValue) {
          document.SetValue(c.sets[i].section, c.sets[i].key, c.sets[i].value);
        } else {
          // These are views into the case's own strings, which outlive the calls.
          std::vector<SettingsValue> values;
          // Runs are split by exact text, not by matching names. Sections "A", "A", "A", "a" give
          // a run of three and a run of one, so the second call meets a section that already holds
          // entries. Since end starts at i, a run has at least one set and the outer loop moves
          // on.
          for (end = i; end < c.sets.size() && c.sets[end].section == c.sets[i].section; ++end) {
            values.push_back({c.sets[end].key, c.sets[end].value});
          }
          if (by == By::kSetValues) {
            document.SetValues(c.sets[i].section, values);
          } else {
            // The set is a temporary that is gone after this statement, so the contents check
            // further down also shows that the document kept no view into it.
            document.SetValues(c.sets[i].section, SettingsValueSet(values));
          }
        }
        i = end;
      }
      EXPECT_EQ(ContentsOf(document), c.expected);
      if (by == By::kSetValue) mayNotReadBack = document.MayNotReadBack();
      // The quicker ways of storing must judge the texts as SetValue does: a value such as " v"
      // has to leave the same flag whichever way it came in.
      EXPECT_EQ(document.MayNotReadBack(), mayNotReadBack);
      for (const Lookup& lookup : c.lookups) {
        SCOPED_TRACE("lookup of [" + lookup.section + "] " + lookup.key);
        const std::string_view value = document.GetValue(lookup.section, lookup.key, kDefault);
        // The same name goes through both lookups, which must agree on whether the entry exists
        // and on where its value lies.
        const SettingsEntry* entry = document.FindEntry(lookup.section, lookup.key);
        if (lookup.expected == nullptr) {
          EXPECT_EQ(value.data(), kDefault.data()) << "the very text passed as the default";
          EXPECT_EQ(value.size(), kDefault.size());
          EXPECT_EQ(entry, nullptr);
        } else {
          EXPECT_EQ(value, lookup.expected);
          // An assertion that ends the test, because the next line dereferences entry.
          ASSERT_NE(entry, nullptr);
          EXPECT_EQ(entry->value().data(), value.data()) << "the stored value, not a copy";
        }
      }
      EXPECT_EQ(ContentsOf(document), c.expected) << "lookups store nothing";
    }
  }
}

// Works with addresses: a lookup under another letter case has to give the same record, not an
// equal one.
TEST(SettingsDocument, FindOperationsGiveTheStoredRecords) {
  CSettingsDocument document;
  EXPECT_EQ(document.FindSection("Sound"), nullptr);
  EXPECT_EQ(document.FindEntry("Sound", "k"), nullptr);

  // The reference stays good for the whole test, as the document is not cleared.
  const SettingsEntryList& made = document.FindOrCreateSection("Sound");
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(document.FindSection("SOUND"), &made);
  EXPECT_EQ(&document.FindOrCreateSection("sound"), &made);

  // This reference holds only while no further entry is added to the section; the calls below find
  // the existing entry and add none.
  const SettingsEntry& entry = document.FindOrCreateEntry("sound", "Key");
  EXPECT_EQ(entry.key(), "Key");
  EXPECT_EQ(entry.value(), "");
  EXPECT_EQ(&document.FindOrCreateEntry("SOUND", "KEY"), &entry);
  EXPECT_EQ(document.FindEntry("Sound", "key"), &entry);
  // The value is replaced within the record that entry refers to, so the old reference reads "v",
  // while the key keeps its first spelling "Key" although "key" was passed.
  document.SetValue("Sound", "key", "v");
  EXPECT_EQ(entry.value(), "v");
  EXPECT_EQ(ContentsOf(document), (SettingsContents{{"Sound", {{"Key", "v"}}}}));
}

TEST(SettingsDocument, ClearForgetsEverythingAndStartsAfresh) {
  CSettingsDocument document;
  document.SetValue("Sound", "EngineSoundName", "f16.wav");
  document.SetValue("Other", "k", "v");
  document.Clear();
  EXPECT_TRUE(document.GetSections().empty());
  // Sections are found through a table of their numbers, so a number left over from before the
  // clear would lead to a section that is gone. The address shows that the default came back.
  EXPECT_EQ(document.GetValue("Sound", "EngineSoundName", kDefault).data(), kDefault.data());
  EXPECT_EQ(document.FindSection("Other"), nullptr);

  // Names stored after a clear are the new ones, not those of before.
  document.SetValue("SOUND", "ENGINESOUNDNAME", "f18.wav");
  EXPECT_EQ(ContentsOf(document), (SettingsContents{{"SOUND", {{"ENGINESOUNDNAME", "f18.wav"}}}}));
  // The second clear meets an empty document and must be harmless.
  document.Clear();
  document.Clear();
  EXPECT_TRUE(document.GetSections().empty());
}

TEST(SettingsDocument, ValueMayBeSetFromTheStoredValueItself) {
  CSettingsDocument document;
  document.SetValue("S", "k", "engine.wav");
  // The new value lies inside the text it replaces, one byte after its start: "engine.wav" becomes
  // "ngine.wav". Storing must not destroy the source before it has been read.
  document.SetValue("S", "k", document.GetValue("S", "k", kDefault).substr(1));
  EXPECT_EQ(document.GetValue("S", "k", kDefault), "ngine.wav");
  // In the stored text this view is followed by '.', not by a NUL, so its end has to come from its
  // length: 5 characters, "ngine".
  const std::string_view shorter = document.GetValue("S", "k", kDefault).substr(0, 5);
  document.SetValue("S", "k", shorter);
  EXPECT_EQ(document.GetValue("S", "k", kDefault), "ngine");
  // Here the source belongs to another entry of the same section. The longer value set for k
  // afterwards must leave j with a text of its own.
  document.SetValue("S", "j", document.GetValue("S", "k", kDefault));
  document.SetValue("S", "k", "a much longer value than any before it");
  EXPECT_EQ(document.GetValue("S", "j", kDefault), "ngine");
  // The value is 38 characters long, so index 38 in the check below is its terminating NUL.
  EXPECT_EQ(document.GetValue("S", "k", kDefault), "a much longer value than any before it");
  // Stored texts are C strings as well.
  EXPECT_EQ(document.GetValue("S", "k", kDefault).data()[38], '\0');
}

// A sound list holds thousands of entries in one section; sections stay where they are and stored
// texts stay what they were while it grows (the listed sounds keep them), and every entry is found
// under any letter case.
TEST(SettingsDocument, StoredTextsStayWhileTheDocumentGrows) {
  CSettingsDocument document;
  document.SetValue("SoundList", "SoundFile001", "f16_engine.wav");
  // The views of the key and value and the section's list are kept across the growth, but the
  // entry's address is not, since added entries may move it; it is looked up again afterwards.
  const std::string_view firstKey = document.FindEntry("SoundList", "SoundFile001")->key();
  const std::string_view firstValue = document.GetValue("SoundList", "SoundFile001", kDefault);
  const SettingsEntryList* list = document.FindSection("SoundList");

  constexpr int kCount = 5000;
  // Starts at 2 because entry 1 was stored above. Each round adds one entry to SoundList and one
  // new section, so 4999 rounds end with 1 + 4999 = 5000 of both.
  for (int i = 2; i <= kCount; ++i) {
    const std::string index = std::to_string(i);
    document.SetValue("SoundList", "SoundFile" + index, "sound" + index + ".wav");
    document.SetValue("sound" + index + ".wav", "Priority", "NORMAL");
  }
  const SettingsEntry* first = document.FindEntry("soundlist", "soundfile001");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->key().data(), firstKey.data());
  EXPECT_EQ(first->value().data(), firstValue.data());
  EXPECT_EQ(firstKey, "SoundFile001");
  EXPECT_EQ(document.FindSection("SOUNDLIST"), list);
  EXPECT_EQ(firstValue, "f16_engine.wav");
  EXPECT_EQ(list->size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(document.GetSections().size(), static_cast<std::size_t>(kCount));

  int i = 1;
  for (const SettingsEntry& entry : *list) {
    const std::string index = std::to_string(i);
    // The first entry is left out: its key is written "001" rather than "1", and no section was
    // made for its sound.
    if (i > 1) {
      ASSERT_EQ(entry.key(), "SoundFile" + index);
      ASSERT_EQ(document.GetValue("SOUNDLIST", "SOUNDFILE" + index, kDefault),
                "sound" + index + ".wav");
      ASSERT_EQ(document.GetValue("SOUND" + index + ".WAV", "priority", kDefault), "NORMAL");
    }
    ++i;
  }
}

// What a first-match scan in creation order over the records gives: the document's indexes must
// give the same, whatever the history of sets and clears.
struct ScanModel {
  SettingsContents contents;

  // Walks from the front, so the earliest section that matches wins. Names are compared with
  // SettingsNamesMatch itself, so the model checks the document's tables and not the folding
  // rules, which have their own tests below.
  SettingsEntries* Section(std::string_view name) {
    for (auto& [sectionName, entries] : contents) {
      if (SettingsNamesMatch(sectionName, name)) return &entries;
    }
    return nullptr;
  }
  void Set(const std::string& section, const std::string& key, const std::string& value) {
    SettingsEntries* entries = Section(section);
    // emplace_back returns the new pair, so entries points at the list inside contents and the key
    // is then added there.
    if (entries == nullptr) entries = &contents.emplace_back(section, SettingsEntries{}).second;
    for (auto& [entryKey, entryValue] : *entries) {
      if (SettingsNamesMatch(entryKey, key)) {
        // Only the value changes; the entry keeps its place and first spelling, as SetValue
        // promises.
        entryValue = value;
        return;
      }
    }
    entries->emplace_back(key, value);
  }
  // Gives nullptr for a missing section or key. The pointer leads into the model and is meant to
  // be used before the next Set.
  const std::string* Get(const std::string& section, const std::string& key) {
    SettingsEntries* entries = Section(section);
    if (entries == nullptr) return nullptr;
    for (auto& [entryKey, entryValue] : *entries) {
      if (SettingsNamesMatch(entryKey, key)) return &entryValue;
    }
    return nullptr;
  }
};

TEST(SettingsDocument, LookupsMatchAFirstMatchScanInCreationOrder) {
  // Small on purpose, so that names meet again: letters that fold together, characters 0x20 apart
  // that must stay distinct, and a space that must not be trimmed.
  const char* const pieces[] = {"a", "A", "b", "B", "@", "`", "\xC9", "\xE9", " ", "k"};
  // A fixed start gives the same steps in each run, so a failure can be repeated. It must not be
  // zero, as the shifts and XORs below would then yield zero for good.
  std::uint64_t state = 0x2545f4914f6cdd1dull;
  // A xorshift generator; the result lies in 0 to bound - 1, so bound must not be zero.
  auto next = [&state](std::uint64_t bound) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::size_t>(state % bound);
  };
  auto name = [&] {
    std::string text;
    // The length is drawn once, 0 to 2 pieces, which allows 1 + 10 + 100 = 111 spellings. Empty
    // names turn up often, and 40000 steps hit the same names many times.
    for (std::size_t n = next(3); n > 0; --n) text += pieces[next(std::size(pieces))];
    return text;
  };

  CSettingsDocument document;
  ScanModel model;
  for (int step = 0; step < 40000; ++step) {
    const std::string section = name();
    const std::string key = name();
    // About one step in 5000 clears both sides, some eight times in the run; of the remaining
    // steps about two thirds store and one third look up.
    if (next(5000) == 0) {
      document.Clear();
      model = ScanModel();
    } else if (next(3) != 0) {
      // The step number makes each stored value unique, so a lookup that lands on the wrong entry
      // or on an outdated value shows.
      const std::string value = std::to_string(step);
      document.SetValue(section, key, value);
      model.Set(section, key, value);
    } else {
      const std::string* expected = model.Get(section, key);
      const std::string_view value = document.GetValue(section, key, kDefault);
      if (expected == nullptr) {
        ASSERT_EQ(value.data(), kDefault.data()) << section << "/" << key;
      } else {
        ASSERT_EQ(value, *expected) << section << "/" << key;
      }
    }
  }
  // Beyond the single lookups, this compares the order of sections and entries and the spelling
  // each was first stored with.
  EXPECT_EQ(ContentsOf(document), model.contents);
}

TEST(SettingsNamesMatch, FoldsAsciiLettersOnly) {
  // The last case holds a NUL as its sixth byte: the comparison itself does not cut texts there,
  // as the document's calls do, so lengths 6 and 5 do not match.
  struct Case {
    std::string a;
    std::string b;
    bool match;
  } cases[] = {
      {"", "", true},
      {"EngineSoundName", "enginesoundname", true},
      {"AZaz", "azAZ", true},
      {"Sound", "Sound ", false},
      {"Sound", "Sounds", false},
      {"@[\\]^_", "`{|}~\x7f", false},  // neighbours of the letters, 0x20 apart
      {"a@", "A`", false},
      {"\xC9", "\xE9", false},
      {"\xC9t\xC9", "\xC9T\xC9", true},
      {"Sound", "Sound\0"s, false},
  };
  // Tried both ways round, since the result must not depend on which name comes first.
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsNamesMatch(c.a, c.b), c.match) << c.a << " / " << c.b;
    EXPECT_EQ(SettingsNamesMatch(c.b, c.a), c.match) << c.b << " / " << c.a;
  }
}

// Code page 932 (the game's Japanese edition): lead bytes 0x81-0x9F and 0xE0-0xFC.
class SettingsNamesDoubleByte : public testing::Test {
 protected:
  // Skipping in SetUp keeps the test body from running, so its expectations are not applied under
  // a single-byte code page.
  void SetUp() override {
    if (!platform::IsLeadByte(0x81)) GTEST_SKIP() << "the code page is not double-byte";
  }
};

TEST_F(SettingsNamesDoubleByte, ComparesCharactersAfterTheCodePageCaseMapping) {
  struct Case {
    std::string a;
    std::string b;
    bool match;
  } cases[] = {
      {"\x83\x41", "\x83\x61", false},  // two katakana whose second bytes are 'A' and 'a'
      {"x\x83\x41y", "X\x83\x41Y", true},
      {"\x82\x60", "\x82\x81", true},  // full-width A and a
      {"\x82\x60", "\x82\x60", true},
      {"\x83", "\x83", true},     // a lead byte at the end stands alone
      {"\x83z", "\x83Z", false},  // 'z' is a second byte here, no letter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsNamesMatch(c.a, c.b), c.match) << c.a << " / " << c.b;
  }

  // The three section names match, as full-width A folds and the ASCII letters after it do too, so
  // one section remains under the first spelling. The keys differ in their second byte and stay
  // two entries; the third store replaces "1" with "3".
  CSettingsDocument document;
  document.SetValue("\x82\x60ircraft", "\x83\x41", "1");
  document.SetValue("\x82\x81IRCRAFT", "\x83\x61", "2");
  document.SetValue("\x82\x81ircraft", "\x83\x41", "3");
  EXPECT_EQ(ContentsOf(document),
            (SettingsContents{{"\x82\x60ircraft", {{"\x83\x41", "3"}, {"\x83\x61", "2"}}}}));

  // Names that are found through a table by their hash: a double-byte character after eight
  // letters, and one that begins as the eighth byte and ends as the ninth.
  CSettingsDocument longer;
  // Five stores leave three sections: the second and fourth overwrite the first and third, while
  // the fifth shares its first seven letters with the third but has another character after them.
  longer.SetValue("Aircraft\x82\x60", "k", "1");
  longer.SetValue("AIRCRAFT\x82\x81", "k", "2");
  longer.SetValue("aircraf\x82\x60", "k", "3");
  longer.SetValue("AIRCRAF\x82\x81", "k", "4");
  longer.SetValue("aircraf\x83\x61", "k", "5");
  EXPECT_EQ(ContentsOf(longer), (SettingsContents{{"Aircraft\x82\x60", {{"k", "2"}}},
                                                  {"aircraf\x82\x60", {{"k", "4"}}},
                                                  {"aircraf\x83\x61", {{"k", "5"}}}}));
}

}  // namespace
