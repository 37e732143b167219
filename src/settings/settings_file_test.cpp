/*
 * Drives loads and saves of settings documents against real files in a temporary folder, then
 * checks the return value, the remembered path, the document's sections and the bytes on disk.
 * Most tests write a file, load or fill a CSettingsDocument, save it and read the file back.
 * Failures of reading, writing, flushing and renaming are brought about with
 * platform::fault::FailAt, which stays in force beyond the call that sets it and so has to be
 * cleared before a save that should succeed. Where a save must leave a matching file alone, the
 * file's time is moved back a day first, so that a rewrite shows.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "settings/settings_document.h"
#include "settings/settings_file.h"
#include "settings/settings_writer.h"
#include "support/settings_contents.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Handed to GetValue as the value for an entry that is not there. The sound list it is used with
// holds only values such as sound1.wav, so getting it back means that the entry is missing.
constexpr std::string_view kDefault = "error";

// Gives each test its own folder and a state without faults; gtest builds a new fixture object for
// each test.
class SettingsFile : public testing::Test {
 protected:
  // Faults are set through free functions and do not end with the fixture object. Clearing on both
  // sides keeps a test that stops at a failed ASSERT from passing its fault on to the next.
  void SetUp() override { platform::fault::Clear(); }
  void TearDown() override { platform::fault::Clear(); }

  // As a set, so that one comparison shows both that the expected file is there and that no other
  // name, such as a temporary file's, is left beside it.
  std::set<std::string> FolderListing() const { return testing_support::FileNames(dir.path()); }

  TempDir dir;
};

// The load opens with modeCreate, so a missing file is no failure: it is made, read as zero bytes
// and gives an empty document and a result of 1.
TEST_F(SettingsFile, LoadCreatesAMissingFileInAnExistingFolder) {
  CSettingsDocument document;
  const std::string path = ProductPath(dir / "F16.ini");
  EXPECT_EQ(document.Load(path), 1);
  EXPECT_EQ(document.GetPath(), path);
  EXPECT_TRUE(document.GetSections().empty());
  ASSERT_TRUE(std::filesystem::is_regular_file(dir / "F16.ini"));
  EXPECT_EQ(std::filesystem::file_size(dir / "F16.ini"), 0u);
}

// Load sets the document's path only after the file has opened. A load that fails before that
// returns 0 with the earlier path and sections still in place, so a later Save still goes to the
// earlier file.
TEST_F(SettingsFile, LoadThatCannotOpenChangesNothing) {
  WriteBytes(dir / "F16.ini", "[AircraftData]\r\nAircraftDataFile=f16.dat\r\n");
  std::filesystem::create_directory(dir / "Folder");
  CSettingsDocument document;
  const std::string loaded = ProductPath(dir / "F16.ini");
  ASSERT_EQ(document.Load(loaded), 1);
  const SettingsContents before = ContentsOf(document);

  // Opening for a load can create a file but not the folder that it would stand in.
  EXPECT_EQ(document.Load(ProductPath(dir / "Missing" / "soundlist.ini")), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "Missing"));
  EXPECT_EQ(document.Load(ProductPath(dir / "Folder")), 0) << "a folder is no file";
  EXPECT_EQ(document.Load(""), 0);
  EXPECT_EQ(document.GetPath(), loaded);
  EXPECT_EQ(ContentsOf(document), before);
}

// A load merges into what the document already holds: a matching entry takes the file's value, a
// new one is added to its section, and sections that the file does not name stay. The text after
// the 0x1A would add a section Ignored if it were read.
TEST_F(SettingsFile, LoadAddsTheFileToTheDocumentAndRemembersIt) {
  WriteBytes(dir / "f16.dat",
             "[Sound]\r\nEngineSoundName=f16_engine.wav\r\nAfterburnerSoundName=f16_ab.wav\r\n"
             "\x1a[Ignored]\r\nk=v\r\n");
  CSettingsDocument document;
  document.SetValue("Sound", "EngineSoundName", "old.wav");
  document.SetValue("Other", "k", "v");
  const std::string path = ProductPath(dir / "F16.DAT");  // file names match in any case
  EXPECT_EQ(document.Load(path), 1);
  // The path is kept as the caller spelled it, not as the folder spells the name.
  EXPECT_EQ(document.GetPath(), path);
  EXPECT_EQ(ContentsOf(document), (SettingsContents{{"Sound",
                                                     {{"EngineSoundName", "f16_engine.wav"},
                                                      {"AfterburnerSoundName", "f16_ab.wav"}}},
                                                    {"Other", {{"k", "v"}}}}));
}

// The last header is never closed, which makes the load return 0. By then the file was open and
// its path remembered, and the entry before the header was stored, so Save has both a place and
// something to write.
TEST_F(SettingsFile, LoadThatFailsPartWayKeepsWhatItReadAndSavesToItsFile) {
  WriteBytes(dir / "soundlist.ini", "[SoundList]\r\nSoundFile001=a.wav\r\n[a.wav");
  CSettingsDocument document;
  const std::string path = ProductPath(dir / "soundlist.ini");
  EXPECT_EQ(document.Load(path), 0);
  EXPECT_EQ(document.GetPath(), path);
  EXPECT_EQ(ContentsOf(document), (SettingsContents{{"SoundList", {{"SoundFile001", "a.wav"}}}}));
  EXPECT_EQ(document.Save(), 1);
  // The save replaces the broken file with what the document holds: the open header is gone, and
  // the blank line that ends a section in the written form is added.
  EXPECT_EQ(ReadBytes(dir / "soundlist.ini"), "[SoundList]\r\nSoundFile001=a.wav\r\n\r\n");
}

TEST_F(SettingsFile, ReadErrorFailsTheLoadAndKeepsWhatWasReadBeforeIt) {
  std::string bytes = "[SoundList]\r\n";
  // The text comes to 1,217,801 bytes, and one read asks for at most 1,048,576. The load therefore
  // needs two reads, and a fault can be put on either. A larger kReadChunk would need a larger
  // count here.
  constexpr int kCount = 40000;  // well over one read's worth
  for (int i = 1; i <= kCount; ++i) {
    bytes += "SoundFile" + std::to_string(i) + "=sound" + std::to_string(i) + ".wav\r\n";
  }
  WriteBytes(dir / "soundlist.ini", bytes);
  const std::string path = ProductPath(dir / "soundlist.ini");

  CSettingsDocument first;
  // With the first read failing there are no bytes to parse, yet the path is remembered, since the
  // file did open.
  platform::fault::FailAt(platform::fault::Step::kRead, 1);
  EXPECT_EQ(first.Load(path), 0);
  EXPECT_EQ(first.GetPath(), path);
  EXPECT_TRUE(first.GetSections().empty());

  CSettingsDocument later;
  // The first read's bytes are still parsed after the second fails; only the result is forced to
  // 0. So the first entry is found, while the last, which lies in the second read's part, is not.
  platform::fault::FailAt(platform::fault::Step::kRead, 2);
  EXPECT_EQ(later.Load(path), 0);
  EXPECT_EQ(later.GetValue("SoundList", "SoundFile1", kDefault), "sound1.wav");
  EXPECT_EQ(later.GetValue("SoundList", "SoundFile" + std::to_string(kCount), kDefault), kDefault);

  platform::fault::Clear();
  CSettingsDocument whole;
  EXPECT_EQ(whole.Load(path), 1);
  EXPECT_EQ(whole.FindSection("SoundList")->size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(ReadBytes(dir / "soundlist.ini"), bytes) << "loading never writes";
}

// SaveAs stores the path before it saves, so the path changes whether or not the save succeeds,
// and a later Save tries the same place again.
TEST_F(SettingsFile, SaveAsWritesTheWrittenFormAndRemembersThePath) {
  CSettingsDocument document;
  document.SetValue("Sound", "k", "v");
  const std::string path = ProductPath(dir / "out.ini");
  EXPECT_EQ(document.SaveAs(path), 1);
  EXPECT_EQ(document.GetPath(), path);
  EXPECT_EQ(ReadBytes(dir / "out.ini"), "[Sound]\r\nk=v\r\n\r\n");

  // A path that cannot be written is remembered all the same.
  const std::string unreachable = ProductPath(dir / "Missing" / "out.ini");
  EXPECT_EQ(document.SaveAs(unreachable), 0);
  EXPECT_EQ(document.GetPath(), unreachable);
  EXPECT_EQ(document.Save(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "Missing"));

  // A cleared document writes an empty file.
  document.Clear();
  // An empty written form agrees with any file as far as it goes. Only the check that the file has
  // no further byte tells the save that the old text must be replaced.
  EXPECT_EQ(document.SaveAs(path), 1);
  EXPECT_EQ(std::filesystem::file_size(dir / "out.ini"), 0u);
  EXPECT_EQ(FolderListing(), std::set<std::string>{"out.ini"});
}

// An empty path makes the save return 0 before it opens or writes anything.
TEST_F(SettingsFile, SaveWithoutAPathWritesNothing) {
  CSettingsDocument document;
  document.SetValue("Sound", "k", "v");
  EXPECT_EQ(document.Save(), 0);
  EXPECT_EQ(document.SaveAs(""), 0);
  EXPECT_EQ(document.GetPath(), "");
}

TEST_F(SettingsFile, FailedSaveLeavesTheFileAsItWasAndNoTemporaryFile) {
  const std::string original = "[SoundList]\r\nSoundFile001=a.wav\r\n\r\n";
  const std::string path = ProductPath(dir / "soundlist.ini");
  // Each of these steps comes after the comparison with the old file, which only reads, so the
  // fault strikes while the new content is being put in place.
  for (const platform::fault::Step step :
       {platform::fault::Step::kWrite, platform::fault::Step::kFlush,
        platform::fault::Step::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    WriteBytes(dir / "soundlist.ini", original);
    CSettingsDocument document;
    ASSERT_EQ(document.Load(path), 1);
    // The change is needed: the original is already in the written form, so without it Save would
    // find a match and return 1 without reaching the step that is to fail.
    document.SetValue("SoundList", "SoundFile002", "b.wav");

    platform::fault::FailAt(step, 1);
    EXPECT_EQ(document.Save(), 0);
    EXPECT_EQ(ReadBytes(dir / "soundlist.ini"), original);
    EXPECT_EQ(FolderListing(), std::set<std::string>{"soundlist.ini"});

    platform::fault::Clear();
    // The failed save took nothing from the document, so the same change is written once the fault
    // is gone.
    EXPECT_EQ(document.Save(), 1);
    EXPECT_EQ(ReadBytes(dir / "soundlist.ini"),
              "[SoundList]\r\nSoundFile001=a.wav\r\nSoundFile002=b.wav\r\n\r\n");

    // A file that did not exist is not made by a failed save.
    platform::fault::FailAt(step, 1);
    // The comparison opens the file without modeCreate, so looking for new.ini does not make it
    // either.
    EXPECT_EQ(document.SaveAs(ProductPath(dir / "new.ini")), 0);
    EXPECT_EQ(FolderListing(), std::set<std::string>{"soundlist.ini"});
    platform::fault::Clear();
  }
}

// A written form far longer than any sound list is written and compared a piece at a time rather
// than held whole: the file gets the same bytes, a failed write leaves it as it was, a save that
// changes nothing leaves it untouched, and what the save wrote is what a load then takes, though
// the one goes in pieces and the other in chunks.
TEST_F(SettingsFile, ALongWrittenFormIsSavedAsAShortOneIs) {
  std::string list = "[SoundList]\r\n";
  std::string sections;
  // Some 130,000 sounds, far more than the 1 MiB of one load read or the 64 KiB of one comparison
  // chunk. The text is built in the written form, so that only the changes below make the save
  // write.
  for (int i = 0; list.size() + sections.size() < 20 * 1024 * 1024; ++i) {
    const std::string sound = "Stock_" + std::to_string(i) + ".wav";
    list += "SoundFile" + std::to_string(i) + "=" + sound + "\r\n";
    sections += "[" + sound + "]\r\nPriority=NORMAL\r\n3DSound=TRUE\r\nMaxDist=2000.00\r\n";
    sections += "MinDist=150.00\r\nInsideConeAngle=300\r\nOutsideConeAngle=360\r\n\r\n";
  }
  const std::string original = list + "\r\n" + sections;
  const std::filesystem::path file = dir / "soundlist.ini";
  WriteBytes(file, original);
  const std::string path = ProductPath(file);

  CSettingsDocument document;
  ASSERT_EQ(document.Load(path), 1);
  document.SetValue("Stock_7.wav", "MaxDist", "1500.00");
  // The new key goes to the end of the list, so the file and the form agree for several megabytes
  // before they part. The save must then start the form again from its first piece.
  document.SetValue("SoundList", "SoundFileNew", "new.wav");
  const std::string written = WriteSettings(document);
  ASSERT_NE(written, original);

  platform::fault::FailAt(platform::fault::Step::kWrite, 1);
  EXPECT_EQ(document.Save(), 0);
  platform::fault::Clear();
  EXPECT_EQ(ReadBytes(file), original);
  EXPECT_EQ(FolderListing(), std::set<std::string>{"soundlist.ini"});

  EXPECT_EQ(document.Save(), 1);
  EXPECT_EQ(ReadBytes(file), written);
  // A day back, so that a rewrite shows even where file times are coarse.
  const auto yesterday = std::filesystem::last_write_time(file) - std::chrono::hours(24);
  std::filesystem::last_write_time(file, yesterday);
  EXPECT_EQ(document.Save(), 1);
  EXPECT_EQ(std::filesystem::last_write_time(file), yesterday) << "written again";

  SettingsFileContent saved;
  // The file matches by now, so this digest is taken from the pieces while they are compared. The
  // checks below set it against the same bytes read in 64 KiB chunks, and loaded into one buffer.
  ASSERT_EQ(SaveSettingsFile(document, path, &saved), 1);
  EXPECT_EQ(ReadSettingsFileContent(path), saved);
  CSettingsDocument fresh;
  SettingsFileLoad loaded;
  ASSERT_EQ(fresh.Load(path, loaded), 1);
  EXPECT_EQ(loaded.content, saved);
  EXPECT_EQ(loaded.content, ContentOf(written));
  EXPECT_EQ(ContentsOf(fresh), ContentsOf(document));
}

// A file whose bytes are exactly the written form is not written again: it keeps its time (and
// so its identity). Any other content is replaced.
TEST_F(SettingsFile, SaveLeavesAFileThatHoldsTheWrittenFormUntouched) {
  CSettingsDocument document;
  document.SetValue("SoundList", "SoundFile001", "f16_engine.wav");
  document.SetValue("f16_engine.wav", "Priority", "NORMAL");
  const std::string written = WriteSettings(document);
  std::string otherByte = written;
  // Same length, one bit changed, so only comparing the bytes can tell. The form is 81 bytes long,
  // and byte 40, the CR after f16_engine.wav, turns from 0x0D into 0x2D, a hyphen.
  otherByte[written.size() / 2] ^= 0x20;
  // The cases end the comparison in different ways: a longer file fails the check for its end, a
  // shorter or empty one runs out of bytes, and an altered one differs within a chunk.
  const struct Case {
    const char* what;
    std::string before;
    bool rewritten;
  } cases[] = {
      {"exactly the written form", written, false},
      {"a byte more", written + "x", true},
      {"a byte less", written.substr(0, written.size() - 1), true},
      {"one byte other", otherByte, true},
      {"an empty file", "", true},
  };
  const std::filesystem::path file = dir / "soundlist.ini";
  for (const Case& c : cases) {
    WriteBytes(file, c.before);
    const auto yesterday = std::filesystem::last_write_time(file) - std::chrono::hours(24);
    std::filesystem::last_write_time(file, yesterday);
    EXPECT_EQ(document.SaveAs(ProductPath(file)), 1) << c.what;
    EXPECT_EQ(ReadBytes(file), written) << c.what;
    EXPECT_EQ(std::filesystem::last_write_time(file) != yesterday, c.rewritten) << c.what;
  }
  // A missing file is made.
  std::filesystem::remove(file);
  // Save uses the path that the last SaveAs in the loop remembered.
  EXPECT_EQ(document.Save(), 1);
  EXPECT_EQ(ReadBytes(file), written);
}

// What a load takes of a file tells whether another program changed it since: any byte that the
// load reads counts, nothing after the first 0x1A does.
TEST_F(SettingsFile, TheContentALoadTakesChangesWithWhatItReads) {
  const std::filesystem::path file = dir / "soundlist.ini";
  const std::string path = ProductPath(file);
  const std::string original = "[SoundList]\r\nSoundFile001=a.wav\r\n\r\n";
  // The digest is taken of raw bytes without parsing, so an added x counts even though it is no
  // entry. In the last string the escape \x1a ends at the bracket, which is no hex digit; a letter
  // from a to f there would become part of it.
  const struct Case {
    const char* what;
    std::string after;
    bool same;
  } cases[] = {
      {"the same bytes written again", original, true},
      {"one byte other", "[SoundList]\r\nSoundFile001=b.wav\r\n\r\n", false},
      {"a byte more", original + "x", false},
      {"a byte less", original.substr(1), false},
      {"empty", "", false},
      {"the same before a 0x1A", original + "\x1a[Other]\r\nk=v\r\n", true},
  };
  for (const Case& c : cases) {
    WriteBytes(file, original);
    CSettingsDocument document;
    SettingsFileLoad loaded;
    ASSERT_EQ(document.Load(path, loaded), 1) << c.what;
    EXPECT_EQ(loaded.content, ContentOf(original)) << c.what;
    WriteBytes(file, c.after);
    EXPECT_EQ(ReadSettingsFileContent(path) == loaded.content, c.same) << c.what;
  }
  std::filesystem::remove(file);
  // Unlike a load, this does not create the file, so a missing file gives no content at all, while
  // an empty one gives a content of size 0.
  EXPECT_EQ(ReadSettingsFileContent(path), std::nullopt);
}

// Saves after changes, one after the other, on a file that holds the written form already or does
// not: whatever the changes between them, the file must hold exactly the written form.
TEST_F(SettingsFile, EverySaveAfterChangesWritesTheWrittenForm) {
  // SoundList and soundlist match as names, so picks can fall on one section in two spellings. The
  // odd names and values, with line breaks or padding, need not come back unchanged from a load:
  // the file is checked only against WriteSettings.
  const std::string_view kSections[] = {"SoundList", "a.wav",     "B.WAV",  "c.wav",
                                        "new.wav",   "soundlist", "d\nline"};
  const std::string_view kKeys[] = {"SoundFile001", "soundfile001", "Priority", "MaxDist",
                                    ";comment",     "[bracket",     "k",        "multi\nline"};
  const std::string_view kValues[] = {
      "",        "NORMAL", "HIGH",     "a.wav",
      "2000.00", "x\ny",   " padded ", "a much longer value than the others"};
  const std::filesystem::path file = dir / "soundlist.ini";
  const std::string path = ProductPath(file);
  for (unsigned seed = 1; seed <= 200; ++seed) {
    // Seeded with the loop's number, so that a failure can be run again from the seed in its
    // message.
    std::mt19937 random(seed);
    const auto pick = [&random](const auto& items) { return items[random() % std::size(items)]; };
    std::filesystem::remove(file);
    CSettingsDocument document;
    for (int i = 0; i < 6; ++i) document.SetValue(pick(kSections), pick(kKeys), pick(kValues));
    // The first save writes the file, finds it holding the written form, or follows a load.
    const auto start = random() % 3;
    // Start 0 leaves no file, so the first save makes it. Start 1 puts the written form there, so
    // the first save finds a match.
    if (start != 0) WriteBytes(file, WriteSettings(document));
    if (start == 2) {
      // A load adds to what is there; after Clear the document holds only what came from the file.
      document.Clear();
      ASSERT_EQ(document.Load(path), 1);
    }
    ASSERT_EQ(document.SaveAs(path), 1);
    for (int round = 0; round < 6; ++round) {
      // From none to three changes; with none, the save should find its own earlier output.
      const int changes = static_cast<int>(random() % 4);
      for (int i = 0; i < changes; ++i) {
        document.SetValue(pick(kSections), pick(kKeys), pick(kValues));
      }
      // In about one round in five an entry is also asked for by FindOrCreateEntry, a way to
      // change the document that does not go through SetValue here.
      if (random() % 5 == 0) document.FindOrCreateEntry(pick(kSections), pick(kKeys));
      ASSERT_EQ(document.Save(), 1) << "seed " << seed << ", round " << round;
      ASSERT_EQ(ReadBytes(file), WriteSettings(document)) << "seed " << seed << ", round " << round;
    }
  }
}

// Reading and writing must be inverse for a file in the written form: sections, entries and line
// ends come back byte for byte.
TEST_F(SettingsFile, LoadThenSaveKeepsAFileInTheWrittenForm) {
  const std::string bytes =
      "[SoundList]\r\nSoundFile001=f16_engine.wav\r\n\r\n"
      "[f16_engine.wav]\r\nPriority=NORMAL\r\n3DSound=TRUE\r\nMaxDist=2000.00\r\n\r\n";
  WriteBytes(dir / "soundlist.ini", bytes);
  CSettingsDocument document;
  ASSERT_EQ(document.Load(ProductPath(dir / "soundlist.ini")), 1);
  EXPECT_EQ(document.Save(), 1);
  EXPECT_EQ(ReadBytes(dir / "soundlist.ini"), bytes);
}

}  // namespace
