#include "settings/settings_writer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_document.h"
#include "settings/settings_reader.h"
#include "support/settings_contents.h"

namespace {

struct Set {
  std::string section;
  std::string key;
  std::string value;
};

TEST(WriteSettings, WritesHeadersEntriesAndAnEmptyLineAfterEverySection) {
  struct Case {
    const char* what;
    std::vector<Set> sets;
    std::string bytes;
  } cases[] = {
      {"an empty document gives no bytes", {}, ""},
      {"one section", {{"Sound", "k", "v"}}, "[Sound]\r\nk=v\r\n\r\n"},
      {"sections and entries in order, the empty name as []",
       {{"", "a", "1"}, {"Sound", "", ""}, {"Sound", "Key", "two words"}, {"", "b", "2"}},
       "[]\r\na=1\r\nb=2\r\n\r\n[Sound]\r\n=\r\nKey=two words\r\n\r\n"},
      {"texts exactly as stored, but every LF goes out as CR LF",
       {{"a\nb", " k ", "x\ry\n"}},
       "[a\r\nb]\r\n k =x\ry\r\n\r\n\r\n"},
      {"a key that begins like a comment or a header goes behind a blank",
       {{"S", "[Old]", "1"}, {"S", ";k", "2"}, {"S", "/k", "3"}, {"S", "'k", "4"}},
       "[S]\r\n [Old]=1\r\n ;k=2\r\n /k=3\r\n 'k=4\r\n\r\n"},
  };
  for (const Case& c : cases) {
    CSettingsDocument document;
    // The sets run in order, and one that names a known section joins it: b=2, set after the Sound
    // entries, still comes out under the first [].
    for (const Set& set : c.sets) document.SetValue(set.section, set.key, set.value);
    EXPECT_EQ(WriteSettings(document), c.bytes) << c.what;
  }

  CSettingsDocument emptySection;
  // A section without entries still gets its header and the empty line after it.
  emptySection.FindOrCreateSection("Sound");
  EXPECT_EQ(WriteSettings(emptySection), "[Sound]\r\n\r\n");
}

// Texts read from a file, set again shorter, longer or empty, and added after: the written form
// holds exactly what the document holds, with or without an LF in a text.
TEST(WriteSettings, WritesValuesSetAgainAfterARead) {
  CSettingsDocument document;
  ASSERT_EQ(ReadSettings("[Sound]\r\nEngine = f16.wav \r\nAfterburner=f16_ab.wav\r\n"
                         "[SoundList]\r\nSoundFile001=f16.wav\r\n",
                         document),
            1);
  // ENGINE finds the key read as Engine, and the spelling from the file stays in the output. The
  // new value is longer than the one read; the next two are shorter and empty.
  document.SetValue("Sound", "ENGINE", "f16e.wav and then some more");
  document.SetValue("Sound", "Afterburner", "ab");
  document.SetValue("SoundList", "SoundFile001", "");
  document.SetValue("SoundList", "SoundFile002", "f18.wav");
  // The section is new and goes last. Its key begins with '[', so it is written behind a blank.
  document.SetValue("f18.wav", "[Key", "1");
  const std::string expected =
      "[Sound]\r\nEngine=f16e.wav and then some more\r\nAfterburner=ab\r\n\r\n"
      "[SoundList]\r\nSoundFile001=\r\nSoundFile002=f18.wav\r\n\r\n"
      "[f18.wav]\r\n [Key=1\r\n\r\n";
  EXPECT_EQ(WriteSettings(document), expected);

  // A header read from a file may go over lines: its LF goes out as CR LF too.
  CSettingsDocument header;
  // AppendText puts a CR before each LF and keeps stored CRs, so the single CR expected below
  // means that the name is held without the CR of the file.
  ASSERT_EQ(ReadSettings("[two\r\nlines]\r\nk=v\r\n", header), 1);
  EXPECT_EQ(WriteSettings(header), "[two\r\nlines]\r\nk=v\r\n\r\n");

  document.SetValue("f18.wav", "Note", "two\nlines");
  // The last two bytes are the empty line that closes the f18.wav section; the new entry goes in
  // before it.
  EXPECT_EQ(WriteSettings(document),
            expected.substr(0, expected.size() - 2) + "Note=two\r\nlines\r\n\r\n");
}

// A form of several pieces: lines with an LF in the key and in the value on either side of the
// places where one piece ends, and lines longer than a piece, with and without an LF. The pieces
// join to exactly the form, none holds it whole, and the first piece refused is the last asked.
TEST(WriteSettingsInPieces, HandsOnTheFormInPiecesThatJoinToIt) {
  const auto crlf = [](std::string_view text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  CSettingsDocument document;
  std::string expected;
  for (int section = 0; section < 3; ++section) {
    const std::string name = "Section" + std::to_string(section);
    expected += "[" + name + "]\r\n";
    for (int i = 0; i < 4000; ++i) {
      std::string key = "Key" + std::to_string(i);
      std::string value = "value " + std::to_string(i);
      if (i % 7 == 0) key += "\nnext";
      if (i % 5 == 0) value = "\n" + value + "\n";
      if (i == 1000) value = std::string(70 * 1024, 'v');
      if (i == 2000) {
        key += "\n";
        value = std::string(100 * 1024, 'w') + "\n\n" + std::string(1024, 'x');
      }
      document.SetValue(name, key, value);
      expected += crlf(key) + "=" + crlf(value) + "\r\n";
    }
    expected += "\r\n";
  }

  std::vector<std::string> pieces;
  ASSERT_TRUE(WriteSettingsInPieces(document, [&pieces](std::string_view piece) {
    pieces.emplace_back(piece);
    return true;
  }));
  std::string joined;
  for (const std::string& piece : pieces) {
    EXPECT_FALSE(piece.empty());
    EXPECT_LT(piece.size(), expected.size()) << "the form whole in one piece";
    joined += piece;
  }
  EXPECT_EQ(joined, expected);

  ASSERT_GE(pieces.size(), 3u);
  for (std::size_t refused = 0; refused < 3; ++refused) {
    std::size_t asked = 0;
    EXPECT_FALSE(WriteSettingsInPieces(document, [&](std::string_view piece) {
      EXPECT_EQ(piece, pieces[asked]);
      return asked++ != refused;
    }));
    EXPECT_EQ(asked, refused + 1);
  }
}

TEST(WriteSettings, WhatItWritesReadsBackTheSame) {
  CSettingsDocument document;
  document.SetValue("", "Before", "any header");
  document.SetValue("SoundList", "SoundFile001", "f16_engine.wav");
  // Without the blank that the writer puts before it, this key would read back as a section
  // header.
  document.SetValue("SoundList", "[Old]", "a hand-edited line that began with a blank");
  document.SetValue("SoundList", ";old", "another one");
  document.SetValue("SoundList", "SoundFile002", "f16_ab.wav");
  document.SetValue("f16_engine.wav", "[First", "a key after a header may begin with [");
  document.SetValue("f16_engine.wav", "MaxDist", "2000.00");
  document.SetValue("f16_engine.wav", "Empty", "");
  // The byte 0xA0 is not among the blanks that trimming removes, so a key made of it alone
  // survives the read.
  document.SetValue("\xC9t\xE9", "\xA0", "inner  blanks and \xFF bytes");
  const std::string written = WriteSettings(document);

  CSettingsDocument reread;
  EXPECT_EQ(ReadSettings(written, reread), 1);
  EXPECT_EQ(ContentsOf(reread), ContentsOf(document));
  EXPECT_EQ(WriteSettings(reread), written);
}

}  // namespace
