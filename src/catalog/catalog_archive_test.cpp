/*
 * Checks CCatalogArchive against archive files built byte by byte: which entries Open makes of a
 * directory, and what Extract writes and returns for whole, cut and damaged files. The tests share
 * the Catalog fixture, which lays the bytes down at one fixed path, opens them and hands out an
 * emptied output folder. The records built here carry no member size, so the expected sizes are
 * derived: from a member's offset to the next record's offset, or to the end of the file for the
 * last record. Extract is held to two outcomes, 1 with the requested file written or 0 with the
 * output folder as it was. An archive must be closed before its file is laid down anew.
 */
#include "catalog/catalog_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/fault_injection.h"
#include "platform/file_ops.h"
#include "support/catalog_writer.h"
#include "support/temp_dir.h"

namespace {

using testing_support::CatalogHeader;
using testing_support::CatalogMember;
using testing_support::CatalogPrologue;
using testing_support::DirectoryRecord;
using testing_support::FileNames;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WriteCatalog;

// One directory entry by value, in a form that EXPECT_EQ can compare and print.
struct ExpectedEntry {
  std::string name;
  std::uint32_t offset;
  std::uint32_t size;
  // Compares name, offset and size in full; the name compare is exact, so a change of letter case
  // counts as a difference.
  bool operator==(const ExpectedEntry&) const = default;
};

// GoogleTest prints entries through this when a comparison fails. It finds the operator by
// argument-dependent lookup, so it has to stay in the namespace of ExpectedEntry.
std::ostream& operator<<(std::ostream& out, const ExpectedEntry& entry) {
  return out << "{\"" << entry.name << "\", " << entry.offset << ", " << entry.size << "}";
}

// Copies the entries out in directory order. The copies do not depend on the archive, so a test
// can close it and still compare them with another archive's.
std::vector<ExpectedEntry> DirectoryOf(const CCatalogArchive& archive) {
  std::vector<ExpectedEntry> entries;
  for (const auto& entry : archive.Entries()) {
    entries.push_back({entry->name, entry->offset, entry->size});
  }
  return entries;
}

// Brings bytes to exactly length, which fixes the end of the file and with it the size of the last
// member. Bytes already longer than length are cut, so length must not be below what the records
// take.
std::string PadTo(std::string bytes, std::size_t length, char fill = '.') {
  bytes.resize(length, fill);
  return bytes;
}

// Gives each test its own folder with one archive path and one output folder. The archive object
// stays with the test, because its lifetime decides when the archive file may be rewritten.
class Catalog : public ::testing::Test {
 protected:
  // Takes back a fault that a test has armed, also when an ASSERT ended the test early; otherwise
  // it could strike in the next test.
  ~Catalog() override { platform::fault::Clear(); }

  // Lays bytes down as the archive file and opens it.
  void OpenArchive(CCatalogArchive& archive, const std::string& bytes) {
    WriteBytes(m_archivePath, bytes);
    archive.Open(ProductPath(m_archivePath));
  }

  // A fresh, empty output folder, in the product's path form with its closing backslash.
  std::string FreshOutput() {
    // Removing the whole folder also clears files and subfolders left by an earlier case, so a
    // later look at the folder shows only what the current case wrote.
    std::filesystem::remove_all(m_output);
    std::filesystem::create_directories(m_output);
    return ProductPath(m_output) + "\\";
  }

  // Has to be declared before the two paths below, whose initialisers are built from it.
  TempDir m_dir;
  std::filesystem::path m_archivePath = m_dir / "data/flightdata.cat";
  std::filesystem::path m_output = m_dir / "out";
};

TEST_F(Catalog, DirectoryIsReadAsTheRecordsSay) {
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<ExpectedEntry> entries;
  };
  // Each size is the next offset less the member's own: 150 - 100 = 50, 400 - 150 = 250, and for
  // the last one 500 - 400 = 100. With offsets 61, 61 and 64 in a file of 64 bytes the sizes are
  // 0, 3 and 0. Names are given with an explicit length where their zero byte matters, since a
  // string made from the literal alone would stop before it.
  const Case cases[] = {
      {"count 0", CatalogPrologue(0) + DirectoryRecord(36, "A\0"), {}},
      {"count FF FF FF FF", CatalogPrologue(-1) + DirectoryRecord(36, std::string("A\0", 2)), {}},
      {"members at 100, 150 and 400 of 500 bytes",
       PadTo(CatalogPrologue(3) + DirectoryRecord(100, std::string("Theater.ini\0", 12)) +
                 DirectoryRecord(150, std::string("SoundList.ini\0", 14)) +
                 DirectoryRecord(400, std::string("Cockpit.pal\0", 12)),
             500),
       {{"Theater.ini", 100, 50}, {"SoundList.ini", 150, 250}, {"Cockpit.pal", 400, 100}}},
      {"name without a zero byte is all its bytes",
       PadTo(CatalogPrologue(1) + DirectoryRecord(40, "RADIO.TXT"), 45),
       {{"RADIO.TXT", 40, 5}}},
      {"name ends at its first zero byte",
       PadTo(CatalogPrologue(1) + DirectoryRecord(48, std::string("Keys.cfg\0old\0", 13)), 50),
       {{"Keys.cfg", 48, 2}}},
      {"name length 0", PadTo(CatalogPrologue(1) + DirectoryRecord(36, ""), 40), {{"", 36, 4}}},
      {"names differing in case keep their stored case",
       PadTo(CatalogPrologue(2) + DirectoryRecord(60, std::string("Sound.ini\0", 10)) +
                 DirectoryRecord(62, std::string("SOUND.INI\0", 10)),
             64),
       {{"Sound.ini", 60, 2}, {"SOUND.INI", 62, 2}}},
      {"equal offsets and a last member at the end of the file give size 0",
       PadTo(CatalogPrologue(3) + DirectoryRecord(61, std::string("A\0", 2)) +
                 DirectoryRecord(61, std::string("B\0", 2)) +
                 DirectoryRecord(64, std::string("C\0", 2)),
             64),
       {{"A", 61, 0}, {"B", 61, 3}, {"C", 64, 0}}},
  };
  // The archive is destroyed at the end of each round, before the next case writes the same file.
  for (const Case& c : cases) {
    CCatalogArchive archive;
    OpenArchive(archive, c.bytes);
    EXPECT_EQ(DirectoryOf(archive), c.entries) << c.label;
  }
}

TEST_F(Catalog, SkippedHeaderFieldsHaveNoEffect) {
  const std::vector<CatalogMember> members = {{"Theater.ini", "[Theater]\r\n"},
                                              {"SoundList.ini", "[SoundList]\r\n"}};
  CCatalogArchive plain;
  OpenArchive(plain, WriteCatalog(members));
  const std::vector<ExpectedEntry> expected = DirectoryOf(plain);
  // Without this, two directories that both came out empty would compare equal and the test would
  // show nothing.
  ASSERT_EQ(expected.size(), 2u);
  plain.Close();  // an open archive denies others, the rewrite below included

  // All bits set and the sign bit alone are values that would move the count, an offset or a size
  // if one of these fields were taken into account.
  CatalogHeader noisy;
  noisy.leading = std::string(16, '\xFF');
  noisy.first = 0xFFFFFFFFu;
  noisy.second = 0x80000000u;
  CCatalogArchive other;
  OpenArchive(other, WriteCatalog(members, noisy));
  EXPECT_EQ(DirectoryOf(other), expected);
}

TEST_F(Catalog, ExtractWritesTheMembersBytesUnderTheRequestedNameInUpperCase) {
  const std::string soundList = "[SoundList]\r\nSoundFile001=Gun_Vulcan20mm.wav\r\n\r\n";
  // Holds what a text-mode write or a zero-terminated copy would change: a leading zero byte, a
  // line end, 0x1A and bytes above 0x7F. The length 10 is needed because of that leading zero.
  const std::string binary("\0\r\n\x1A\xFF\x80 end", 10);
  const std::vector<CatalogMember> members = {
      {"Theater.ini", "[Theater]\r\nName=Northern Coast\r\n"},
      {"SoundList.ini", soundList},
      {"Empty.dat", ""},
      {"Sound.ini", "first"},
      {"SOUND.INI", "second"},
      {"Cockpit.pal", binary},
  };
  // The ways the output folder's text can end. The file must land inside the folder for each of
  // them, and not beside it under a joined name.
  enum Folder { kBackslash, kSlash, kBare };
  struct Case {
    const char* label;
    const char* request;
    Folder folder;
    std::optional<std::pair<const char*, std::string>> existing;  // a file there before
    const char* fileName;                                         // the one file afterwards
    std::string bytes;
    bool nameInAnyCase = false;  // a replaced file may keep its own letter case
  };
  // The old content of 500 bytes is longer than the new one, so a write that did not shorten the
  // file would leave a tail of x behind. For the size 0 member the old content must vanish
  // although there are no bytes to write.
  const Case cases[] = {
      {"stored case differs", "soundlist.ini", kBackslash, {}, "SOUNDLIST.INI", soundList},
      {"folder ending in /", "soundlist.ini", kSlash, {}, "SOUNDLIST.INI", soundList},
      {"folder without separator", "soundlist.ini", kBare, {}, "SOUNDLIST.INI", soundList},
      {"bytes pass unchanged", "Cockpit.pal", kBackslash, {}, "COCKPIT.PAL", binary},
      {"first of two names differing in case", "sound.ini", kBackslash, {}, "SOUND.INI", "first"},
      {"size 0", "empty.dat", kBackslash, {}, "EMPTY.DAT", ""},
      {"size 0 empties an existing file",
       "empty.dat",
       kBackslash,
       {{"EMPTY.DAT", "old content"}},
       "EMPTY.DAT",
       ""},
      {"existing file replaced",
       "SoundList.ini",
       kBackslash,
       {{"SOUNDLIST.INI", std::string(500, 'x')}},
       "SOUNDLIST.INI",
       soundList},
      {"existing file in other case is the one replaced",
       "SoundList.ini",
       kBackslash,
       {{"soundlist.ini", "old"}},
       "SOUNDLIST.INI",
       soundList,
       true},
  };
  CCatalogArchive archive;
  OpenArchive(archive, WriteCatalog(members));
  for (const Case& c : cases) {
    std::string folder = FreshOutput();
    // FreshOutput ends the path with a backslash, so the last character can be exchanged or
    // dropped without touching the folder's name.
    if (c.folder == kSlash) folder.back() = '/';
    if (c.folder == kBare) folder.pop_back();
    if (c.existing) WriteBytes(m_output / c.existing->first, c.existing->second);
    EXPECT_EQ(archive.Extract(c.request, folder), 1) << c.label;
    const std::set<std::string> names = FileNames(m_output);
    // Exactly one name shows that neither a second file in another letter case nor a working file
    // stayed behind. It must be an ASSERT, because the next line dereferences the first name.
    ASSERT_EQ(names.size(), 1u) << c.label;
    const std::string& name = *names.begin();
    // On a file system that ignores case, replacing soundlist.ini may keep that spelling, so only
    // the upper-cased names are compared.
    if (c.nameInAnyCase) {
      EXPECT_EQ(platform::UpperCase(name), c.fileName) << c.label;
    } else {
      EXPECT_EQ(name, c.fileName) << c.label;
    }
    EXPECT_EQ(ReadBytes(m_output / name), c.bytes) << c.label;
  }
}

TEST_F(Catalog, ExtractWritesNothingWithoutAMember) {
  const std::string archiveBytes = WriteCatalog({{"Theater.ini", "[Theater]\r\n"}});
  struct Case {
    const char* label;
    std::optional<std::string> archiveFile;  // none: no archive file at all
    const char* request;
    bool closeFirst;
  };
  const Case cases[] = {
      {"no such member", archiveBytes, "soundlist.ini", false},
      {"no archive file", std::nullopt, "theater.ini", false},
      {"archive with count 0", CatalogPrologue(0), "theater.ini", false},
      {"after Close", archiveBytes, "theater.ini", true},
  };
  for (const Case& c : cases) {
    // The file of the previous case is still there, and the case without an archive needs the path
    // to be empty. Removing a file that does not exist is no error.
    std::filesystem::remove(m_archivePath);
    const std::string folder = FreshOutput();
    // Has the very name that Extract would write for theater.ini, so a file that was opened or
    // emptied before the member was found would show.
    WriteBytes(m_output / "THEATER.INI", "kept");
    CCatalogArchive archive;
    if (c.archiveFile) {
      OpenArchive(archive, *c.archiveFile);
    } else {
      archive.Open(ProductPath(m_archivePath));
    }
    // Closing twice covers Close on an archive that is already closed.
    if (c.closeFirst) {
      archive.Close();
      archive.Close();
    }
    EXPECT_EQ(archive.Extract(c.request, folder), 0) << c.label;
    EXPECT_EQ(FileNames(m_output), std::set<std::string>{"THEATER.INI"}) << c.label;
    EXPECT_EQ(ReadBytes(m_output / "THEATER.INI"), "kept") << c.label;
  }
  // An archive that was never opened answers like one without the member.
  CCatalogArchive fresh;
  EXPECT_EQ(fresh.Extract("theater.ini", FreshOutput()), 0);
  EXPECT_TRUE(FileNames(m_output).empty());
}

TEST_F(Catalog, AnArchiveThatIsAFolderHasNoMembers) {
  // Makes a folder at the archive's own path, so the path exists and yet is no archive file.
  std::filesystem::create_directories(m_archivePath);
  CCatalogArchive archive;
  archive.Open(ProductPath(m_archivePath));
  EXPECT_TRUE(archive.Entries().empty());
  EXPECT_EQ(archive.Extract("soundlist.ini", FreshOutput()), 0);
  EXPECT_TRUE(FileNames(m_output).empty());
}

TEST_F(Catalog, AnOutputThatCannotBeWrittenLeavesNothingBehind) {
  CCatalogArchive archive;
  OpenArchive(archive, WriteCatalog({{"SoundList.ini", "[SoundList]\r\n"}}));

  // The destination folder does not exist.
  std::filesystem::remove_all(m_output);
  // Extract must fail here without creating the missing folder.
  EXPECT_EQ(archive.Extract("soundlist.ini", ProductPath(m_output) + "\\"), 0);
  EXPECT_FALSE(std::filesystem::exists(m_output));

  // A folder holds the output's name.
  const std::string folder = FreshOutput();
  std::filesystem::create_directory(m_output / "SOUNDLIST.INI");
  EXPECT_EQ(archive.Extract("soundlist.ini", folder), 0);
  EXPECT_TRUE(std::filesystem::is_directory(m_output / "SOUNDLIST.INI"));
  // The blocking folder itself is the one name expected, so a partly written file under another
  // name would be noticed.
  EXPECT_EQ(FileNames(m_output), std::set<std::string>{"SOUNDLIST.INI"});
}

TEST_F(Catalog, AFailingMemberReadWritesNothing) {
  CCatalogArchive archive;
  OpenArchive(archive, WriteCatalog({{"SoundList.ini", "[SoundList]\r\n"}}));
  const std::string folder = FreshOutput();
  WriteBytes(m_output / "SOUNDLIST.INI", "the player's own");
  // Armed only after the archive is open and the existing file is laid down, so that the failure
  // meets Extract's read of the member and not the reading of the directory. The existing file
  // must survive, which means it may not be touched before the member's bytes are at hand.
  platform::fault::FailAt(platform::fault::Step::kRead, 1);
  EXPECT_EQ(archive.Extract("soundlist.ini", folder), 0);
  EXPECT_EQ(ReadBytes(m_output / "SOUNDLIST.INI"), "the player's own");
  EXPECT_EQ(FileNames(m_output), std::set<std::string>{"SOUNDLIST.INI"});
}

// Every cut of a valid archive: a member is written only when all of its bytes lie in what is
// left, and then exactly. The last member runs to the end of the file by the format, so a cut
// inside it gives the bytes that remain.
TEST_F(Catalog, EveryTruncationExtractsWholeMembersOrNothing) {
  const std::vector<CatalogMember> members = {
      {"Theater.ini", "[Theater]\r\nName=Coast\r\n"},
      {"SoundList.ini", "[SoundList]\r\nSoundFile001=Gun.wav\r\n"},
      {"Cockpit.pal", std::string("\0\x10\x20\x30\x40\x50", 6)},
  };
  const std::string whole = WriteCatalog(members);
  std::vector<std::size_t> offsets;
  {
    // The offsets come from the uncut archive, as a cut one may not list all members. The block
    // ends the archive's life before the loop rewrites its file.
    CCatalogArchive archive;
    OpenArchive(archive, whole);
    for (const auto& entry : archive.Entries()) offsets.push_back(entry->offset);
  }
  ASSERT_EQ(offsets.size(), members.size());

  // Runs from the empty file up to and including the uncut archive.
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    CCatalogArchive archive;
    OpenArchive(archive, whole.substr(0, cut));
    for (std::size_t i = 0; i < members.size(); ++i) {
      const bool last = i + 1 == members.size();
      const std::size_t end = last ? cut : offsets[i + 1];
      // If the offsets were 100, 150 and 200, a cut at 149 would yield nothing, and a cut at 150
      // the first member whole. A cut at 200 would add the second, and also the last as an empty
      // file, and a cut at 203 the last with its first 3 bytes. For the last member end equals
      // cut, so only its offset decides.
      const bool expected = cut >= offsets[i] && cut >= end;
      // Emptied for each member, so that the file of the member before does not count as written
      // by this one.
      const std::string folder = FreshOutput();
      const int result = archive.Extract(members[i].name, folder);
      ASSERT_EQ(result, expected ? 1 : 0) << "cut " << cut << ", " << members[i].name;
      if (!expected) {
        ASSERT_TRUE(FileNames(m_output).empty()) << "cut " << cut << ", " << members[i].name;
        continue;
      }
      const std::string name = platform::UpperCase(members[i].name);
      ASSERT_EQ(FileNames(m_output), std::set<std::string>{name}) << "cut " << cut;
      ASSERT_EQ(ReadBytes(m_output / name), whole.substr(offsets[i], end - offsets[i]))
          << "cut " << cut << ", " << members[i].name;
    }
  }
}

// Each case damages the count, a name length or an offset, and the request shows whether a member
// is still given. Where a member cannot be had whole, the result is 0 and no file, not a shortened
// one.
TEST_F(Catalog, DamagedDirectoriesAreReadSafely) {
  const std::string data = "[SoundList]\r\n";  // 13 bytes
  struct Case {
    const char* label;
    std::string bytes;
    const char* request;
    std::optional<std::string> written;  // none: nothing written
  };
  // A record whose name does not fit takes no part in the sizes: T claims 0x7FFFFFF0 name bytes
  // and is dropped, so S at 60 runs to the end of the file and gives the 13 bytes of data. Had T's
  // offset 60 counted, S would have size 0. In the descending pair S starts at 60 but the next
  // offset is 48, so it has no valid size, while T, as the last record, runs from 48 to the end
  // and gives data and tail together.
  const Case cases[] = {
      {"shorter than the header", "FDCATALOG", "s", std::nullopt},
      {"huge count",
       CatalogPrologue(0x7FFFFFFF) + DirectoryRecord(40, std::string("S\0", 2)) + "xx" + data, "s",
       std::nullopt},
      {"count one past what fits", CatalogPrologue(2) + DirectoryRecord(38, std::string("S\0", 2)),
       "s", std::nullopt},
      {"huge name length",
       CatalogPrologue(1) + DirectoryRecord(40, 0xFFFFFFFFu, std::string("S\0", 2)) + data, "s",
       std::nullopt},
      {"name length one past the end",
       CatalogPrologue(1) + DirectoryRecord(36, 3, std::string("S\0", 2)), "s", std::nullopt},
      {"a name past the end ends the directory before its record",
       CatalogPrologue(2) + DirectoryRecord(60, std::string("S\0", 2)) +
           DirectoryRecord(60, 0x7FFFFFF0u, "T") + std::string(13, '.') + data,
       "s", data},
      {"offset past the end",
       CatalogPrologue(1) + DirectoryRecord(60, std::string("S\0", 2)) + "xx" + data, "s",
       std::nullopt},
      {"offset at 0xFFFFFFFF",
       CatalogPrologue(1) + DirectoryRecord(0xFFFFFFFFu, std::string("S\0", 2)) + data, "s",
       std::nullopt},
      {"middle member past the end",
       CatalogPrologue(2) + DirectoryRecord(100, std::string("S\0", 2)) +
           DirectoryRecord(120, std::string("T\0", 2)) + data,
       "s", std::nullopt},
      {"descending offsets: the earlier member",
       CatalogPrologue(2) + DirectoryRecord(60, std::string("S\0", 2)) +
           DirectoryRecord(48, std::string("T\0", 2)) + data + "tail",
       "s", std::nullopt},
      {"descending offsets: the later member is whole",
       CatalogPrologue(2) + DirectoryRecord(60, std::string("S\0", 2)) +
           DirectoryRecord(48, std::string("T\0", 2)) + data + "tail",
       "t", data + "tail"},
  };
  for (const Case& c : cases) {
    CCatalogArchive archive;
    OpenArchive(archive, c.bytes);
    const std::string folder = FreshOutput();
    EXPECT_EQ(archive.Extract(c.request, folder), c.written ? 1 : 0) << c.label;
    const std::string name = platform::UpperCase(c.request);
    if (c.written) {
      EXPECT_EQ(FileNames(m_output), std::set<std::string>{name}) << c.label;
      EXPECT_EQ(ReadBytes(m_output / name), *c.written) << c.label;
    } else {
      EXPECT_TRUE(FileNames(m_output).empty()) << c.label;
    }
  }
}

// Runs with a double-byte code page only (Wine with code page 932).
class CatalogNamesDoubleByte : public Catalog {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the body can rely on 0x81 being a lead
    // byte.
    if (!platform::IsLeadByte(0x81)) GTEST_SKIP() << "the code page is not double-byte";
  }
};

TEST_F(CatalogNamesDoubleByte, UpperCaseTakesEachCharacterWhole) {
  // Full-width a and b (82 81, 82 82), whose upper case is full-width A and B (82 60, 82 61); and
  // katakana di (83 61), whose second byte is an ASCII "a" that must not be upper-cased into
  // katakana a (83 41).
  const std::string lowerWide = "\x82\x81\x82\x82.ini";
  const std::string upperWide = "\x82\x60\x82\x61.INI";
  const std::string di = "\x83\x61.ini";
  const std::string katakanaA = "\x83\x41.ini";
  // The lookups below rest on these two results, so the test stops here if upper-casing itself is
  // wrong.
  ASSERT_EQ(platform::UpperCase(lowerWide), upperWide);
  ASSERT_EQ(platform::UpperCase(di), "\x83\x61.INI");

  CCatalogArchive archive;
  OpenArchive(archive, WriteCatalog({{lowerWide, "wide"}, {di, "di"}}));
  ASSERT_EQ(archive.Entries().size(), 2u);
  EXPECT_EQ(archive.FindEntry(upperWide), archive.Entries()[0].get());
  EXPECT_EQ(archive.FindEntry(di), archive.Entries()[1].get());
  // Folding byte by byte would turn 83 61 into 83 41 and wrongly find the entry of di under this
  // name.
  EXPECT_EQ(archive.FindEntry(katakanaA), nullptr);

  // The output files are named by the requests, double-byte characters and all.
  const std::string folder = FreshOutput();
  // Tries a double-byte name before the real checks, so that a system unable to create such files
  // skips the test and does not fail it.
  if (!platform::ReplaceFileContents(folder + upperWide + ".probe", "")) {
    GTEST_SKIP() << "this system cannot create files with double-byte names (under Wine: the "
                    "Unix locale named by LC_ALL is not installed)";
  }
  // Clears the probe file away, or the final count of two files would not hold. The path stays the
  // same, so folder remains valid.
  std::filesystem::remove_all(m_output);
  std::filesystem::create_directories(m_output);
  EXPECT_EQ(archive.Extract(upperWide, folder), 1);
  EXPECT_EQ(archive.Extract(katakanaA, folder), 0);
  EXPECT_EQ(archive.Extract(di, folder), 1);
  // Read back through the product's own file access, which takes names in the code page.
  const std::vector<std::pair<std::string, std::string>> written = {{upperWide, "wide"},
                                                                    {"\x83\x61.INI", "di"}};
  for (const auto& [name, bytes] : written) {
    CFile file;
    ASSERT_TRUE(file.Open(folder + name, CFile::modeRead)) << name;
    // Sixteen bytes are more than either member holds, so surplus bytes in a file would be read
    // too and fail the comparison.
    std::string content(16, '\0');
    const std::int64_t got = file.Read(content.data(), content.size());
    // A negative result would become a huge length in the cast below.
    ASSERT_GE(got, 0);
    content.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(content, bytes);
  }
  EXPECT_EQ(FileNames(m_output).size(), 2u);
}

}  // namespace
