/*
 * Holds the lookup of settings values to the answers of a document: the same bytes go through
 * both, and the results and values must agree. Tables of small texts pair awkward input with
 * queries, and a shared fixture runs each pair from memory and through a file in a temporary
 * directory. The expected values are computed from a document, so the tables state none. The
 * double-byte table runs only where 0x81 is a lead byte. A last test makes a read fail partway,
 * and the fixture clears that fault afterwards.
 */
#include "settings/settings_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/fault_injection.h"
#include "platform/file.h"
#include "settings/settings_document.h"
#include "settings/settings_file.h"
#include "settings/settings_reader.h"
#include "stored_values.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;
using testing_support::ProductPath;
using testing_support::TempDir;
using testing_support::WriteBytes;

using Values = std::vector<std::optional<std::string>>;

struct Query {
  std::string section;
  // Views of string literals: a key written "t\0x" is already cut to "t" when its view is made,
  // while section, a std::string made with the s suffix, carries its NUL into the lookup.
  std::vector<std::string_view> keys;
};

// What a load into a new document and GetValue give: the lookup's oracle.
Values ByDocument(const CSettingsDocument& document, const Query& query) {
  return StoredValues(document, query.section, query.keys);
}

struct Case {
  // Shown by SCOPED_TRACE, so that a failure in the shared loop names its case.
  const char* what;
  std::string bytes;
  std::vector<Query> queries;
};

// Inputs whose reading has a quirk, each with lookups that the quirk decides.
std::vector<Case> QuirkyCases() {
  // The queries ask for absent names too, as a wrong split shows there. In "a=1\rb=2" the CR
  // swallows the b, so the next line is "=2": key a gives 1, the empty key gives 2, and b gives
  // none. Where a section to be passed over starts with w=0, that entry takes up the line after
  // the header, which can never be a header, so that the quirk falls on a later line.
  return {
      {"an empty file", "", {{"Sound", {"EngineSoundName"}}, {"", {""}}}},
      {"a data file",
       "[Flight]\r\nMaxSpeed=2000\r\n\r\n[Sound]\r\nEngineSoundName=f16.wav\r\n"
       "AfterburnerSoundName=\r\n",
       {{"Sound", {"EngineSoundName", "AfterburnerSoundName", "Missing"}},
        {"sound", {"ENGINESOUNDNAME"}},
        {"Flight", {"EngineSoundName"}}}},
      {"a key repeated, in other case: the later value",
       "[Sound]\nEngineSoundName=a.wav\nENGINESOUNDNAME=b.wav\nenginesoundname = c.wav\n",
       {{"Sound", {"EngineSoundName", "enginesoundNAME"}}}},
      {"a section repeated in other case, with the key set again in it",
       "[Sound]\nk=1\nj=2\n[Other]\nk=x\n[SOUND]\nK=3\n[sound]\nnew=4\n",
       {{"Sound", {"k", "j", "new", "x"}}, {"other", {"K"}}}},
      {"entries before the first header, and the header with the empty name",
       "k=1\n[S]\nk=2\n[]\nK=3\n",
       {{"", {"k"}}, {"S", {"k"}}}},
      {"NUL in a header, a key and a value; a blank before a NUL stays",
       "[S\0junk]\nk\0x=1\nv=a\0b\nw= \0b\nt=a \0b\n"s,
       {{"S", {"k", "v", "w", "t"}}, {"S\0other"s, {"t\0x"}}}},
      {"a header open to the end keeps what came before",
       "[Sound]\nk=1\n[Sound\nk=2\n",
       {{"Sound", {"k"}}, {"Sound\nk=2\n", {"k"}}}},
      {"a header whose ']' is the last byte", "[Sound]\nk=1\n[Other]", {{"Sound", {"k"}}}},
      {"a lone CR at the end: its line is stored, the result is 0",
       "[Sound]\nk=1\nj=2\r",
       {{"Sound", {"k", "j"}}}},
      {"a lone CR swallows a character", "[S]\na=1\rb=2\n", {{"S", {"a", "", "b"}}}},
      {"0x1A ends the file", "[S]\nk=1\x1a\nk=2\n[T]\nj=1\n", {{"S", {"k"}}, {"T", {"j"}}}},
      {"a byte order mark hides the first header",
       "\xEF\xBB\xBF[Sound]\nk=1\n",
       {{"Sound", {"k"}}, {"", {"k"}}}},
      {"a header goes over lines, CR LF read as LF",
       "[Sou\r\nnd]\r\nk=1\r\n",
       {{"Sou\nnd", {"k"}}, {"Sou\r\nnd", {"k"}}}},
      {"the line after a header that ends at its ']' is no header",
       "[A]\n[B]\nk=1\n[C] \n[D]\nk=2\n",
       {{"A", {"k"}}, {"B", {"k"}}, {"D", {"k"}}}},
      {"comments, trimming, '=' in a value", "[S]\n;k=1\n \tk = a=b \t\n", {{"S", {"k", ";k"}}}},
      {"only ASCII letters fold", "[\xC9]\nk=1\n[\xE9]\nk=2\n", {{"\xC9", {"K"}}, {"\xE9", {"k"}}}},
      // A section that is not looked up is passed over to the next '[' that begins a line.
      {"a '[' that a lone CR swallows, or inside a line, begins no header",
       "[Other]\nw=0\nx=1\r[Sound]\nk=1\ny=[Sound]\nj=2\n",
       {{"Sound", {"k", "j"}}, {"Other", {"k", "j"}}}},
      {"a '[' after the character that a lone CR swallows begins a line",
       "[Other]\nw=0\nx=1\rz[Sound]\nk=1\n[Other]\nw=0\nx\r\r\n[Sound]\nj=2\n",
       {{"Sound", {"k", "j"}}, {"Other", {"x", "z[Sound]"}}}},
      {"a lone CR at the end of a section passed over",
       "[Sound]\nk=1\n[Other]\nw=0\nj=2\r",
       {{"Sound", {"k"}}, {"Other", {"j"}}}},
      {"two CRs at the end: the second is swallowed",
       "[Sound]\nk=1\n[Other]\nw=0\nj=2\r\r",
       {{"Sound", {"k"}}}},
      {"a lone CR ends the line of a header passed over", "[Other]\r", {{"Sound", {"k"}}}},
  };
}

// A case in a double-byte code page (932): names compare after the code page's case mapping,
// and the byte after a lead byte is no '=' and no blank.
std::vector<Case> DoubleByteCases() {
  // The keys 0x83 0x41 and 0x83 0x61 differ only as ASCII 'A' and 'a' do in their second byte.
  // Folding byte by byte would make them one key; by character they stay two, with the values 2
  // and 3. In the other case "k\x81=v" has no separator, and "k\x81==w" splits at its second '='.
  return {
      {"full-width letters in other case; a repeated key in a repeated section",
       "[\x82\x60ircraft]\n\x83\x41=1\n[\x82\x81IRCRAFT]\n\x83\x41=2\n\x83\x61=3\n",
       {{"\x82\x81ircraft", {"\x83\x41", "\x83\x61"}}}},
      {"an '=' after a lead byte", "[S]\nk\x81=v\nk\x81==w\n", {{"S", {"k\x81", "k\x81="}}}},
  };
}

class LookUpSettingsTest : public testing::Test {
 protected:
  // An ASSERT that fails leaves a test before its own Clear, and a fault still set could then
  // reach the next test.
  void TearDown() override { platform::fault::Clear(); }

  // The lookups of c agree with a load and GetValue: in memory, from a path and from an open file.
  void ExpectAgreement(const Case& c) {
    SCOPED_TRACE(c.what);
    CSettingsDocument inMemory;
    const int result = ReadSettings(c.bytes, inMemory);
    const std::filesystem::path file = dir / "case.ini";
    WriteBytes(file, c.bytes);
    const std::string path = ProductPath(file);
    CSettingsDocument loaded;
    SettingsFileLoad documentLoad;
    // A failed ASSERT returns from this helper only: the caller's loop goes on with the next case.
    ASSERT_EQ(loaded.Load(path, documentLoad), result);

    for (const Query& query : c.queries) {
      SCOPED_TRACE("[" + query.section + "]");
      const Values expected = ByDocument(inMemory, query);
      EXPECT_EQ(ByDocument(loaded, query), expected);
      const SettingsLookup lookup{query.section, query.keys};

      // Filled beforehand, so that an element which the lookup leaves untouched for a missing key
      // differs from the expected none. The size must be that of the keys.
      Values values(query.keys.size(), "stale"s);
      EXPECT_EQ(LookUpSettingsText(c.bytes, lookup, values), result);
      EXPECT_EQ(values, expected) << "in memory";

      // The bytes as the run reads an aircraft's file.
      CFile open;
      // Opened anew for each query, so that its reading does not depend on where an earlier one
      // stopped.
      ASSERT_TRUE(open.Open(path, CFile::modeRead | CFile::shareExclusive));
      const SettingsFileBytes read = ReadSettingsFileBytes(open);
      EXPECT_EQ(ContentOf(read.View()), documentLoad.content);
      // Without the refill, the right values left by the lookup in memory could hide one that
      // writes nothing.
      values.assign(query.keys.size(), "stale"s);
      // This overload does not search for 0x1A, so the case that holds one also checks that the
      // file's bytes were cut before it.
      EXPECT_EQ(LookUpSettingsText(read, lookup, values), result);
      EXPECT_EQ(values, expected) << "from the file";
    }
  }

  TempDir dir;
};

TEST_F(LookUpSettingsTest, GivesWhatALoadAndGetValueGive) {
  for (const Case& c : QuirkyCases()) ExpectAgreement(c);
}

class LookUpSettingsDoubleByte : public LookUpSettingsTest {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running.
    if (!platform::IsLeadByte(0x81)) GTEST_SKIP() << "the code page is not double-byte";
  }
};

TEST_F(LookUpSettingsDoubleByte, GivesWhatALoadAndGetValueGive) {
  for (const Case& c : DoubleByteCases()) ExpectAgreement(c);
}

// A read error cuts the file short: the lookup keeps what was read before it, as a load does.
TEST_F(LookUpSettingsTest, AReadErrorKeepsWhatWasReadBeforeIt) {
  std::string bytes = "[Sound]\r\nEngineSoundName=early.wav\r\n";
  while (bytes.size() < 2 * 1024 * 1024) bytes += "Padding=well over one read's worth\r\n";
  // The section comes again behind the padding with another value for the first key and the only
  // value for the second, so the values tell whether the reading got this far.
  bytes += "[Sound]\r\nEngineSoundName=late.wav\r\nAfterburnerSoundName=late_ab.wav\r\n";
  WriteBytes(dir / "f16.dat", bytes);
  const std::string path = ProductPath(dir / "f16.dat");
  const std::string_view keys[] = {"EngineSoundName", "AfterburnerSoundName"};
  const SettingsLookup lookup{"Sound", keys};

  platform::fault::FailAt(platform::fault::Step::kRead, 2);
  CSettingsDocument document;
  EXPECT_EQ(document.Load(path), 0);
  // Set again because the document's load has already met the fault; both readings are to be cut
  // at the same read.
  platform::fault::FailAt(platform::fault::Step::kRead, 2);
  CFile file;
  ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareExclusive));
  const SettingsFileBytes cut = ReadSettingsFileBytes(file);
  EXPECT_FALSE(cut.complete);
  Values values(2);
  LookUpSettingsText(cut, lookup, values);
  // The first key keeps its early value, and the second, which stands only behind the cut, has
  // none.
  EXPECT_EQ(values, (Values{"early.wav", std::nullopt}));
  EXPECT_EQ(values, ByDocument(document, {"Sound", {keys[0], keys[1]}}));

  platform::fault::Clear();
  // The whole text, from memory: the later value now replaces early.wav, which shows that the cut
  // alone made the difference above.
  EXPECT_EQ(LookUpSettingsText(bytes, lookup, values), 1);
  EXPECT_EQ(values, (Values{"late.wav", "late_ab.wav"}));
}

}  // namespace
