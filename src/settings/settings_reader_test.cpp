#include "settings/settings_reader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "settings/settings_document.h"
#include "support/settings_contents.h"

namespace {

using namespace std::string_literals;

// expected lists only sections that got an entry: a header without one leaves no trace, so a text
// may be read with result 1 and still expect nothing.
struct ReaderCase {
  const char* what;
  std::string bytes;
  SettingsContents expected;
  int result;
};

TEST(ReadSettings, ReadsEveryLineByItsRules) {
  // Three cases turn on the one character dropped after a ']'. In [A]x=1 it is the x, which leaves
  // =1, an entry with an empty key. In [A] followed by LF it is the LF, so [B] on the next line is
  // read as entry text, has no '=' and is ignored, and k=1 goes to A. With CR CR LF only the first
  // CR is dropped; the CR LF left over is an empty line, and [B] after it is a header again.
  const ReaderCase cases[] = {
      {"an empty file", "", {}, 1},
      {"a sound section",
       "[Sound]\r\nEngineSoundName=f16_engine.wav\r\nAfterburnerSoundName=f16_ab.wav\r\n\r\n",
       {{"Sound", {{"EngineSoundName", "f16_engine.wav"}, {"AfterburnerSoundName", "f16_ab.wav"}}}},
       1},
      {"LF alone ends lines like CR LF; the last line needs no line end",
       "[Sound]\nk=1\r\nj=2",
       {{"Sound", {{"k", "1"}, {"j", "2"}}}},
       1},
      {"entries before the first header go to the section with the empty name",
       "a=1\n[S]\nb=2\n",
       {{"", {{"a", "1"}}}, {"S", {{"b", "2"}}}},
       1},
      {"key and value split at the first '='",
       "[A]\n=\n[B]\nk=\n[C]\n=v\n[D]\nk=a=b\n",
       {{"A", {{"", ""}}}, {"B", {{"k", ""}}}, {"C", {{"", "v"}}}, {"D", {{"k", "a=b"}}}},
       1},
      {"blanks 09-0D and 20 are trimmed at both ends, kept inside; 0xA0 is no blank",
       "[S]\n \tk e y\x0b = \x0cv a l \t\nn=\xA0x\xA0\n",
       {{"S", {{"k e y", "v a l"}, {"n", "\xA0x\xA0"}}}},
       1},
      {"a section met again, in other case, takes the new keys after its own",
       "[Sound]\na=1\nb=2\n[Other]\nx=1\n[SOUND]\nB=3\nc=4\n",
       {{"Sound", {{"a", "1"}, {"b", "3"}, {"c", "4"}}}, {"Other", {{"x", "1"}}}},
       1},
      {"a key met again keeps its place and first text; the last value counts",
       "[S]\nKey=1\nother=2\nKEY=3\n",
       {{"S", {{"Key", "3"}, {"other", "2"}}}},
       1},
      {"comments by their very first byte only",
       "[S]\n;a=1\n/b=2\n'c=3\n ;x=1\n",
       {{"S", {{";x", "1"}}}},
       1},
      {"empty lines, blank lines, lines without '=' and indented headers are ignored",
       "[S]\n\n \t \nno equals\n [T]\nk=v\n",
       {{"S", {{"k", "v"}}}},
       1},
      {"one character after ']' is dropped, the rest of its line is an entry line",
       "[A]x=1\n[B] y=2\n[C] ;z=3\n",
       {{"A", {{"", "1"}}}, {"B", {{"y", "2"}}}},
       1},
      {"the line after a header that ends at its ']' is never a header",
       "[A]\n[B]\nk=1\n",
       {{"A", {{"k", "1"}}}},
       1},
      {"with a blank after the ']' the next header is one",
       "[A] \n[B]\nk=1\n",
       {{"B", {{"k", "1"}}}},
       1},
      {"so is the line after a header ending in CR CR LF",
       "[A]\r\r\n[B]\r\nk=1\r\n",
       {{"B", {{"k", "1"}}}},
       1},
      {"the line after the header may begin with '['", "[S]\n[k=1\n", {{"S", {{"[k", "1"}}}}, 1},
      {"section names are not trimmed", "[ Sound ]\nk=1\n", {{" Sound ", {{"k", "1"}}}}, 1},
      {"a header runs to the next ']', over line ends (CR LF read as LF)",
       "[Sound\r\nk=1\n]\nj=2\n",
       {{"Sound\nk=1\n", {{"j", "2"}}}},
       1},
      {"a lone CR ends its line and swallows the next character",
       "a=1\rb=2\n",
       {{"", {{"a", "1"}, {"", "2"}}}},
       1},
      {"0x1A ends the file; the text before it on its line counts",
       "a=1\nb=2\x1a\nc=3\n",
       {{"", {{"a", "1"}, {"b", "2"}}}},
       1},
      {"a byte order mark hides the first header",
       "\xEF\xBB\xBF[Sound]\nk=1\n",
       {{"", {{"k", "1"}}}},
       1},
      {"NUL ends a key, value or section name; a line starting with NUL is ignored",
       "[S\0T]\nk\0x=1\n\0j=2\nv=a\0b\nw= \0b\nt=a \0b\n"s,
       {{"S", {{"v", "a"}, {"w", ""}, {"t", "a "}}}},
       1},
      {"the file ends directly after '['", "a=1\n[", {{"", {{"a", "1"}}}}, 0},
      {"the file ends inside a header", "a=1\n[Sound\nk=1\n", {{"", {{"a", "1"}}}}, 0},
      {"0x1A inside a header", "a=1\n[So\x1and]\nk=1\n", {{"", {{"a", "1"}}}}, 0},
      {"the file ends directly after a header's ']'", "a=1\n[Sound]", {{"", {{"a", "1"}}}}, 0},
      {"the file ends directly after a lone CR; its line is stored",
       "a=1\nb=2\r",
       {{"", {{"a", "1"}, {"b", "2"}}}},
       0},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    CSettingsDocument document;
    EXPECT_EQ(ReadSettings(c.bytes, document), c.result);
    // Checked for result 0 too: a text that stops early must still leave the entries read before
    // that point.
    EXPECT_EQ(ContentsOf(document), c.expected);
    // Stored where they lay in the bytes read, the texts are C strings all the same.
    for (const SettingsSection& section : document.GetSections()) {
      // Reads the byte just past the view, which is only allowed because the document keeps a
      // terminator there. In the text read, that byte was a ']' after a name, a '=' or blank after
      // a key, and a line end or blank after a value, so the document has to put the NUL there
      // itself.
      EXPECT_EQ(section.name.data()[section.name.size()], '\0') << section.name;
      for (const SettingsEntry& entry : section.entries) {
        EXPECT_EQ(entry.key().data()[entry.key().size()], '\0') << entry.key();
        EXPECT_EQ(entry.value().data()[entry.value().size()], '\0') << entry.value();
      }
    }
  }
}

// What a reading hands on, in order: "[name]" for a header, "key=value" for an entry, with " (cut)"
// after one whose value was cut at a NUL.
class Recording final : public SettingsReadHandler {
 public:
  bool Section(std::string_view name) override {
    handed.push_back("[" + std::string(name) + "]");
    return true;
  }
  void Entry(std::string_view key, std::string_view value, bool readsBack) override {
    handed.push_back(std::string(key) + "=" + std::string(value) + (readsBack ? "" : " (cut)"));
  }

  std::vector<std::string> handed;
};

struct HandedCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> handed;
  int result;
};

// The reader looks for the bytes that end a plain stretch of a line several at a time, and turns to
// the character rules at a byte that needs them: each case holds with '%' widened, so that that
// byte falls at every place of such a search, after a line of every length. The text is read from
// a buffer that ends with it, so that a look past its end shows.
void ExpectAlikeWhereverItsBytesLie(const std::vector<HandedCase>& cases) {
  const auto widened = [](std::string text, std::size_t width) {
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
      text.replace(at, 1, std::string(width, '.'));
    }
    return text;
  };
  for (const HandedCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::size_t width = 0; width <= 17; ++width) {
      std::vector<std::string> expected;
      for (const std::string& handed : c.handed) expected.push_back(widened(handed, width));
      for (std::size_t before = 0; before <= 17; ++before) {
        // A line without '=' before it, which hands nothing on.
        const std::string text = std::string(before, 'x') + "\n" + widened(c.bytes, width);
        const std::vector<char> bytes(text.begin(), text.end());
        Recording recording;
        EXPECT_EQ(ReadSettingsText(std::string_view(bytes.data(), bytes.size()), recording),
                  c.result)
            << testing::PrintToString(text);
        EXPECT_EQ(recording.handed, expected) << testing::PrintToString(text);
      }
    }
  }
}

TEST(ReadSettingsText, HandsOnALineAlikeWhereverItsBytesLie) {
  ExpectAlikeWhereverItsBytesLie({
      {"a plain line, blanks trimmed", " \tk% \t= \tv% \t\r\nj=w", {"k%=v%", "j=w"}, 1},
      {"no '=' before the line end", "k%\r\nj%=1\n", {"j%=1"}, 1},
      {"a byte 0x80 or above before the '='", "k%\xA0 = 1\n", {"k%\xA0=1"}, 1},
      {"a byte 0x80 or above after it", "k%= v%\xA0 \n", {"k%=v%\xA0"}, 1},
      {"a NUL before the '='", "k%\0=1\nj=2\n"s, {"j=2"}, 1},
      {"a NUL after it", "k%= v% \0b\n"s, {"k%=v%  (cut)"}, 1},
      {"a lone CR", "k%=v%\rXj=w\n", {"k%=v%", "j=w"}, 1},
      {"a lone CR at the end", "k%=v%\r", {"k%=v%"}, 0},
      {"a comment", ";k%=1\nj=2", {"j=2"}, 1},
      {"a header", "[a%]\nk=1\n", {"[a%]", "k=1"}, 1},
      {"a header over lines", "[a%\r\nb]\nk=1\n", {"[a%\nb]", "k=1"}, 1},
      {"a header with a NUL", "[a%\0b]\nk=1\n"s, {"[a%]", "k=1"}, 1},
      {"a header without ']'", "k=1\n[a%\n", {"k=1"}, 0},
      {"a header and the character after it end the text", "[a%]x", {"[a%]"}, 1},
  });
}

TEST(ReadSettings, AddsToWhatTheDocumentHolds) {
  CSettingsDocument document;
  document.SetValue("Sound", "a", "old");
  document.SetValue("Sound", "z", "kept");
  // [sound] finds the section set as Sound, and A finds a. The old entry keeps its place and its
  // spelling and takes only the new value, while b is added after z.
  EXPECT_EQ(ReadSettings("[sound]\nb=1\nA=new\n[Other]\nx=1\n", document), 1);
  EXPECT_EQ(ContentsOf(document),
            (SettingsContents{{"Sound", {{"a", "new"}, {"z", "kept"}, {"b", "1"}}},
                              {"Other", {{"x", "1"}}}}));
}

// The sound list's SoundList section holds thousands of entries: keys met again in another case
// are found wherever they stand, also far apart and once the section is long, and the texts stay
// what was read while the document grows and is set again.
TEST(ReadSettings, FindsKeysMetAgainInALongSection) {
  std::string bytes = "[SoundList]\r\n";
  SettingsEntries expected;
  // Every seventh entry sets an earlier one again: 7 sets SoundFile1, 14 sets SoundFile2, and so
  // on to 294, which sets SoundFile42. The distance between the two grows from 6 entries to 252,
  // and SoundFile43 is the first that keeps the value it was read with.
  constexpr int kCount = 300;
  for (int i = 1; i <= kCount; ++i) {
    bytes += "SoundFile" + std::to_string(i) + "=sound" + std::to_string(i) + ".wav\r\n";
    expected.emplace_back("SoundFile" + std::to_string(i), "sound" + std::to_string(i) + ".wav");
    if (i % 7 == 0) {
      // The key of an entry read before, in upper case: its value is replaced in place.
      const int again = i / 7;
      bytes += "SOUNDFILE" + std::to_string(again) + " = again" + std::to_string(i) + "\r\n";
      // SoundFile1 is at index 0, hence the minus one. The element is there already, since i / 7
      // is less than i.
      expected[static_cast<std::size_t>(again - 1)].second = "again" + std::to_string(i);
    }
  }
  // Goes back to the first section after another has begun, with one key it holds and one it does
  // not: the first changes entry 300 in place, the second is added at the end.
  bytes += "[Sound]\r\nk=1\r\n[soundlist]\r\nsoundfile300=last\r\nnew=entry\r\n";
  expected[kCount - 1].second = "last";
  expected.emplace_back("new", "entry");

  CSettingsDocument document;
  EXPECT_EQ(ReadSettings(bytes, document), 1);
  EXPECT_EQ(ContentsOf(document),
            (SettingsContents{{"SoundList", expected}, {"Sound", {{"k", "1"}}}}));

  // Values read and set again, shorter and longer, and what the document reads next.
  document.SetValue("SoundList", "SoundFile2", "x");
  document.SetValue("SoundList", "SoundFile3", "a much longer name than the one read.wav");
  // A second read into the same document must leave the texts from the first as they were,
  // although its bytes are long gone from the reader.
  EXPECT_EQ(ReadSettings("[Sound]\nk=2\n", document), 1);
  EXPECT_EQ(document.GetValue("SoundList", "SoundFile1", ""), "again7");
  EXPECT_EQ(document.GetValue("SoundList", "SoundFile2", ""), "x");
  EXPECT_EQ(document.GetValue("SoundList", "SoundFile3", ""),
            "a much longer name than the one read.wav");
  EXPECT_EQ(document.GetValue("SoundList", "SoundFile43", ""), "sound43.wav");
  EXPECT_EQ(document.GetValue("Sound", "K", ""), "2");
  // sound43.wav has 11 characters, so index 11 is the byte after it, which must still be the NUL.
  EXPECT_EQ(document.GetValue("SoundList", "SoundFile43", "").data()[11], '\0');
}

// A section read from a file grows by entries set, read and met again later, in order; the texts
// of those made before, read where they lay in the file's bytes or set later, stay what they were.
TEST(ReadSettings, ASectionReadGrowsByEntriesSetAndReadLater) {
  CSettingsDocument document;
  ASSERT_EQ(ReadSettings("[Sound]\nk=1\nK = 2\n", document), 1);
  const SettingsEntry* read = document.FindEntry("Sound", "k");
  ASSERT_NE(read, nullptr);
  // The views are kept to compare addresses later. The entry pointer itself is not used again once
  // the section grows.
  const std::string_view firstKey = read->key();
  const std::string_view firstValue = read->value();
  // With k at index 0, the entry KeyN stands at index N, which the changes to expected[3] and
  // expected[30] below rely on.
  SettingsEntries expected = {{"k", "2"}};
  constexpr int kCount = 40;
  for (int i = 1; i <= kCount; ++i) {
    const std::string index = std::to_string(i);
    document.SetValue("Sound", "Key" + index, "value" + index);
    expected.emplace_back("Key" + index, "value" + index);
  }
  // This key came from SetValue and not from a text read, so both origins are checked for staying
  // in place.
  const std::string_view setKey = document.FindEntry("Sound", "Key30")->key();
  // KEY3 gets a longer value than value3 and key30 a shorter one than value30; only new adds an
  // entry.
  ASSERT_EQ(ReadSettings("[SOUND]\nKEY3=read again, longer\nkey30=x\nnew=1\n", document), 1);
  expected[3].second = "read again, longer";
  expected[30].second = "x";
  expected.emplace_back("new", "1");

  EXPECT_EQ(ContentsOf(document), (SettingsContents{{"Sound", expected}}));
  // EXPECT_EQ on two char pointers compares the addresses, not the characters: the text must not
  // have moved while 41 entries were added. The checks on firstKey and firstValue then show that
  // the bytes there are unchanged too.
  EXPECT_EQ(document.FindEntry("sound", "K")->key().data(), firstKey.data());
  EXPECT_EQ(document.FindEntry("sound", "K")->value().data(), firstValue.data());
  EXPECT_EQ(firstKey, "k");
  EXPECT_EQ(firstValue, "2");
  EXPECT_EQ(document.FindEntry("sound", "key30")->key().data(), setKey.data());
  EXPECT_EQ(setKey, "Key30");
  for (const auto& [key, value] : expected) {
    SCOPED_TRACE(key);
    const SettingsEntry* entry = document.FindEntry("SOUND", key);
    // An ASSERT, because the lines after it go through the pointer.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->key(), key);
    EXPECT_EQ(entry->value(), value);
  }
}

// Code page 932: lead bytes 0x81-0x9F and 0xE0-0xFC; the byte after a lead byte is part of its
// character, never an '=' or a blank of its own.
class ReadSettingsDoubleByte : public testing::Test {
 protected:
  void SetUp() override {
    // Elsewhere 0x81 stands alone, the '=' or blank after it would count as one, and the
    // expectations below would not hold.
    if (!platform::IsLeadByte(0x81)) GTEST_SKIP() << "the code page is not double-byte";
  }
};

TEST_F(ReadSettingsDoubleByte, FindsEqualsAndBlanksByCharacter) {
  // In the third case the key part is a blank, 0x81 and a blank: the first blank goes, but the
  // last is the second byte of a character and stays. In the value, the tab after such a pair is a
  // true blank and goes. The search for ']' looks at bytes instead, so in the last case the name
  // is 0x81 alone, k is the character dropped after the ']' and =1 gives the empty key.
  const ReaderCase cases[] = {
      {"an '=' after a lead byte is no separator", "[S]\nk\x81=v\n", {}, 1},
      {"the next '=' is", "[S]\nk\x81==v\n", {{"S", {{"k\x81=", "v"}}}}, 1},
      {"a blank after a lead byte is not trimmed",
       "[S]\n \x81 = \x81 \t\n",
       {{"S", {{"\x81 ", "\x81 "}}}},
       1},
      {"blanks after a complete character are",
       "[S]\nk=\x82\xA0 \t\nj=\x82\xA0\x81\x40 \n",
       {{"S", {{"k", "\x82\xA0"}, {"j", "\x82\xA0\x81\x40"}}}},
       1},
      {"a header's name ends at the byte ']' even after a lead byte",
       "[\x81]k=1\n",
       {{"\x81", {{"", "1"}}}},
       1},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    CSettingsDocument document;
    EXPECT_EQ(ReadSettings(c.bytes, document), c.result);
    EXPECT_EQ(ContentsOf(document), c.expected);
  }
}

TEST_F(ReadSettingsDoubleByte, HandsOnALineAlikeWhereverItsBytesLie) {
  ExpectAlikeWhereverItsBytesLie({
      {"an '=' after a lead byte is no separator", "k%\x81=v\nj=1\n", {"j=1"}, 1},
      {"a blank after a lead byte before the '=' is kept", "k%\x81 = 1\n", {"k%\x81 =1"}, 1},
      {"so is one after it", "k%= v%\x81 \n", {"k%=v%\x81 "}, 1},
      {"a header's ']' after a lead byte", "[a%\x81]\nk=1\n", {"[a%\x81]", "k=1"}, 1},
  });
}

}  // namespace
