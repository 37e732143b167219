/*
 * Checks what registering one aircraft does to an installation on disk: the entries and parameter
 * sections added to flight/soundlist.ini, the files created or deleted, and the cases in which
 * nothing may change. The fixture lays an aircraft F16 whose settings file names f16.dat; a test
 * adds what else it needs, registers the aircraft through a CSoundSetupRun and looks at the
 * result. Tests of the list's content compare its bytes with text built by ListOf and Defaults,
 * while tests of other effects compare a Snapshot of the tree with one taken before, edited by the
 * change expected, if any.
 */
#include "soundsetup/aircraft_sound_registration.h"

#include "soundsetup/sound_setup_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::Snapshot;
using testing_support::TempDir;
using testing_support::Tree;
using testing_support::WriteBytes;

// A sound's section as the tool writes it when the list held none: the ten defaults in order.
std::string Defaults(std::string_view sound) {
  // This fits a section that is new. One that was already there keeps its own key order, so the
  // tests spell such a section out.
  return "[" + std::string(sound) +
         "]\r\n"
         "Priority=NORMAL\r\n3DSound=TRUE\r\nDopplerEffect=TRUE\r\nLooped=TRUE\r\nNumBuffers=4\r\n"
         "MaxDist=2000.00\r\nMinDist=150.00\r\nInsideConeAngle=300\r\nOutsideConeAngle=360\r\n"
         "ConeOutsideVolume=1\r\n\r\n";
}

// An aircraft data file's Sound section.
std::string Sounds(std::string_view engine, std::string_view afterburner) {
  // An empty argument still writes its key, with an empty value; a case for a missing key has to
  // write the section itself.
  return "[Sound]\r\nEngineSoundName=" + std::string(engine) +
         "\r\nAfterburnerSoundName=" + std::string(afterburner) + "\r\n";
}

// A SoundList section holding the given names from SoundFile001 on, as the tool writes it.
std::string ListOf(std::initializer_list<std::string_view> names) {
  std::string list = "[SoundList]\r\n";
  int index = 1;
  for (std::string_view name : names) {
    char key[32];
    // The number is padded to at least three digits, 1 giving SoundFile001=. The form must match
    // exactly, since the comparisons are byte for byte.
    std::snprintf(key, sizeof key, "SoundFile%03d=", index++);
    list += key + std::string(name) + "\r\n";
  }
  return list + "\r\n";
}

// A fixture installation with a flight folder and the aircraft folder Objects\Aircraft\F16\ whose
// settings file names the data file f16.dat.
class Registration : public ::testing::Test {
 protected:
  // GoogleTest builds the fixture anew for each test, so no test sees another's files. The data
  // file and the sound list are left to the tests, which vary their content and whether they
  // exist.
  Registration() {
    std::filesystem::create_directories(m_root / "flight");
    WriteBytes(Aircraft("F16.ini"), "[AircraftData]\r\nAircraftDataFile=f16.dat\r\n");
  }

  // The installation root as the product names it, ending with a backslash.
  std::string Root() const { return ProductPath(m_root.path()) + "\\"; }

  std::filesystem::path Aircraft(std::string_view relative) const {
    return m_root / ("Objects/Aircraft/F16/" + std::string(relative));
  }
  std::filesystem::path List() const { return m_root / "flight/soundlist.ini"; }

  // One aircraft registered as a run of its own, written when it returns.
  void RegisterAlone(const std::string& folderPath) {
    CSoundSetupRun run(Root());
    run.RegisterAircraftSounds(folderPath);
    run.Commit();
  }

  void Register(std::string_view folder = "F16") {
    // The closing backslash is needed: the folder's name, and with it that of the settings file,
    // is taken from between the last two backslashes.
    RegisterAlone(ProductPath(m_root / "Objects/Aircraft" / folder) + "\\");
  }

  // Lays the data file and the sound list (null: none), registers the aircraft and gives the
  // sound list's bytes afterwards.
  std::string RegisterWith(const std::string& data, const char* listBefore) {
    WriteBytes(Aircraft("f16.dat"), data);
    // A table calls this several times on one fixture, so the list of the case before must go, or
    // a case with null would start from it.
    std::filesystem::remove(List());
    if (listBefore != nullptr) WriteBytes(List(), listBefore);
    Register();
    return ReadBytes(List());
  }

  TempDir m_root;
};

TEST_F(Registration, AppendsNewSoundsAndWritesTheirDefaults) {
  struct Case {
    const char* label;
    std::string data;
    const char* listBefore;  // null: no sound list yet
    std::string listAfter;
  };
  // MaxDist and Looped are parameters changed by hand, while Comment is none of the ten. The
  // expected text resets the first two where they stand, keeps Comment and appends the eight
  // defaults that were missing. The text is a variable of its own because its case keeps only a
  // pointer to the characters, which must stay alive through the loop.
  const std::string handSet =
      "[SoundList]\r\nSoundFile001=A10Engine\r\nSoundFile002=A10Burner\r\nSoundFile003=Engine\r\n"
      "SoundFile004=MigEngine\r\nSoundFile005=MigBurner\r\n\r\n"
      "[Engine]\r\nMaxDist=9999\r\nLooped=FALSE\r\nComment=louder\r\n";
  // Entries and sections are counted apart: Shared, new for both sounds, gets two entries, 002 and
  // 003, but one section; already listed at 001, it gets no further entry. The expected lists
  // treat the name error as no name, and one stored at 002 gives its number to Engine. Engine]x
  // would make the header [Engine]x], which reads back as Engine, so leaving it out keeps the
  // MaxDist=50 of the real Engine section.
  const Case cases[] = {
      {"first aircraft, no sound list", Sounds("Engine", "Burner"), nullptr,
       ListOf({"Engine", "Burner"}) + Defaults("Engine") + Defaults("Burner")},
      {"first aircraft, a list without SoundList", Sounds("Engine", "Burner"),
       "[Global]\r\nVolume=80\r\n",
       "[Global]\r\nVolume=80\r\n\r\n" + ListOf({"Engine", "Burner"}) + Defaults("Engine") +
           Defaults("Burner")},
      {"engine listed at 3 of 5 with values set by hand", Sounds("Engine", "Burner"),
       handSet.c_str(),
       "[SoundList]\r\nSoundFile001=A10Engine\r\nSoundFile002=A10Burner\r\nSoundFile003=Engine\r\n"
       "SoundFile004=MigEngine\r\nSoundFile005=MigBurner\r\nSoundFile006=Burner\r\n\r\n"
       "[Engine]\r\nMaxDist=2000.00\r\nLooped=TRUE\r\nComment=louder\r\nPriority=NORMAL\r\n"
       "3DSound=TRUE\r\nDopplerEffect=TRUE\r\nNumBuffers=4\r\nMinDist=150.00\r\n"
       "InsideConeAngle=300\r\nOutsideConeAngle=360\r\nConeOutsideVolume=1\r\n\r\n" +
           Defaults("Burner")},
      {"afterburner new after a listed engine", Sounds("Engine", "Burner"),
       "[SoundList]\r\nSoundFile001=Engine\r\n",
       ListOf({"Engine", "Burner"}) + Defaults("Engine") + Defaults("Burner")},
      {"engine absent, afterburner new", Sounds("", "Burner"), "[SoundList]\r\nSoundFile001=A\r\n",
       ListOf({"A", "Burner"}) + Defaults("Burner")},
      {"same new name for both", Sounds("Shared", "Shared"), "[SoundList]\r\nSoundFile001=A\r\n",
       ListOf({"A", "Shared", "Shared"}) + Defaults("Shared")},
      {"same listed name for both", Sounds("Shared", "Shared"),
       "[SoundList]\r\nSoundFile001=Shared\r\n", ListOf({"Shared"}) + Defaults("Shared")},
      {"afterburner key missing", "[Sound]\r\nEngineSoundName=Engine\r\n", nullptr,
       ListOf({"Engine"}) + Defaults("Engine")},
      {"afterburner value empty", Sounds("Engine", ""), nullptr,
       ListOf({"Engine"}) + Defaults("Engine")},
      {"both named error", Sounds("error", "error"), "[SoundList]\nSoundFile001 = A  \n; mine\n",
       ListOf({"A"})},
      {"no Sound section: the list is still rewritten in the tool's form", "[Other]\r\nX=1\r\n",
       "[SoundList]\nSoundFile001=A\n[B]\r\nLooped=TRUE",
       "[SoundList]\r\nSoundFile001=A\r\n\r\n[B]\r\nLooped=TRUE\r\n\r\n"},
      {"keys of the data file in other letter case", "[SOUND]\r\nenginesoundname=Engine\r\n",
       nullptr, ListOf({"Engine"}) + Defaults("Engine")},
      {"a stored error ends the list and is replaced", Sounds("Engine", ""),
       "[SoundList]\r\nSoundFile001=A\r\nSoundFile002=error\r\n",
       ListOf({"A", "Engine"}) + Defaults("Engine")},
      {"a name holding ] is left out: its section would read back as another sound's",
       Sounds("Engine]x", "Burner"),
       "[SoundList]\r\nSoundFile001=Engine\r\n[Engine]\r\nMaxDist=50\r\n",
       ListOf({"Engine", "Burner"}) + "[Engine]\r\nMaxDist=50\r\n\r\n" + Defaults("Burner")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegisterWith(c.data, c.listBefore), c.listAfter) << c.label;
  }
}

TEST_F(Registration, ComparesSoundNamesByteForByteWhileSectionsMatchInAnyCase) {
  // f16engine is listed; F16Engine is another name to the list, but its parameters go into the
  // section f16engine, which keeps its name.
  const std::string after = RegisterWith(
      Sounds("F16Engine", ""),
      "[SoundList]\r\nSoundFile001=A\r\nSoundFile002=f16engine\r\n[f16engine]\r\nMaxDist=1\r\n");
  // MaxDist stays first because its value, 1, is replaced where it stands; the other nine defaults
  // follow in their usual order. F16Engine has an entry of its own, 003, but no section of its
  // own.
  EXPECT_EQ(after,
            ListOf({"A", "f16engine", "F16Engine"}) +
                "[f16engine]\r\nMaxDist=2000.00\r\nPriority=NORMAL\r\n3DSound=TRUE\r\n"
                "DopplerEffect=TRUE\r\nLooped=TRUE\r\nNumBuffers=4\r\nMinDist=150.00\r\n"
                "InsideConeAngle=300\r\nOutsideConeAngle=360\r\nConeOutsideVolume=1\r\n\r\n");
}

TEST_F(Registration, IndexesGrowPastThreeDigits) {
  std::string list = "[SoundList]\r\n";
  for (int i = 1; i <= 999; ++i) {
    char line[40];
    // These entries use up the three-digit numbers, so the next two sounds must get 1000 and 1001.
    // The 3 in the format is a minimum width: a fourth digit is added, not cut off.
    std::snprintf(line, sizeof line, "SoundFile%03d=S%d\r\n", i, i);
    list += line;
  }
  const std::string after = RegisterWith(Sounds("Engine", "Burner"), list.c_str());
  EXPECT_EQ(after, list + "SoundFile1000=Engine\r\nSoundFile1001=Burner\r\n\r\n" +
                       Defaults("Engine") + Defaults("Burner"));
}

TEST_F(Registration, NeverOverwritesAnEntryPastAGapInTheNumbering) {
  // SoundFile003 lies past the gap at 002: the game never reads it, but it is the player's.
  struct Case {
    const char* label;
    std::string data;
    std::string listAfter;
  };
  const char* before = "[SoundList]\r\nSoundFile001=A\r\nSoundFile003=C\r\nSoundFile004=D\r\n";
  // The first free number is 002, so Engine gets it. After it 003 and 004 are held by C and D, and
  // Burner goes on to 005. New keys are written at the end of the section, which is why 002 stands
  // after 004 in the text.
  const Case cases[] = {
      {"engine and afterburner new", Sounds("Engine", "Burner"),
       "[SoundList]\r\nSoundFile001=A\r\nSoundFile003=C\r\nSoundFile004=D\r\n"
       "SoundFile002=Engine\r\nSoundFile005=Burner\r\n\r\n" +
           Defaults("Engine") + Defaults("Burner")},
      {"afterburner only: it fills the gap", Sounds("", "Burner"),
       "[SoundList]\r\nSoundFile001=A\r\nSoundFile003=C\r\nSoundFile004=D\r\n"
       "SoundFile002=Burner\r\n\r\n" +
           Defaults("Burner")},
      {"a name listed only past the gap counts as new", Sounds("C", "D"),
       "[SoundList]\r\nSoundFile001=A\r\nSoundFile003=C\r\nSoundFile004=D\r\n"
       "SoundFile002=C\r\nSoundFile005=D\r\n\r\n" +
           Defaults("C") + Defaults("D")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegisterWith(c.data, before), c.listAfter) << c.label;
  }
}

TEST_F(Registration, AnEmptyDataFileIsDeletedAndNothingElseTouched) {
  const std::string list = ListOf({"A"});
  WriteBytes(List(), list);
  WriteBytes(Aircraft("f16.dat"), "");
  // The snapshot maps paths to contents, so the comparison covers the settings file and the sound
  // list as well as the deletion.
  Tree expected = Snapshot(m_root.path());
  expected.erase("Objects/Aircraft/F16/f16.dat");
  Register();
  EXPECT_EQ(Snapshot(m_root.path()), expected);
}

TEST_F(Registration, AnEmptyDataFileOutsideTheAircraftFolderIsKept) {
  struct Case {
    const char* name;  // AircraftDataFile
    const char* file;  // the empty file it reaches, from the installation root
    bool deleted;
  };
  // Whether an empty file may be deleted is judged by the text of its name: an element "..", a
  // slash or backslash in front, or a colon is enough to keep it. So \sub\inner.dat is kept,
  // although appended to the folder path it reaches the same file as the first case, and
  // sub\..\..\shared.dat is turned down at its second element.
  const Case cases[] = {
      {"sub\\inner.dat", "Objects/Aircraft/F16/sub/inner.dat", true},
      {"sub/inner.dat", "Objects/Aircraft/F16/sub/inner.dat", true},
      {"..\\shared.dat", "Objects/Aircraft/shared.dat", false},
      {"sub\\..\\..\\shared.dat", "Objects/Aircraft/shared.dat", false},
      {"../../../flight/empty.ini", "flight/empty.ini", false},
      {"\\sub\\inner.dat", "Objects/Aircraft/F16/sub/inner.dat", false},
      {"C:inner.dat", "Objects/Aircraft/F16/C:inner.dat", false},
  };
  WriteBytes(List(), ListOf({"A"}));
  for (const Case& c : cases) {
#ifdef _WIN32
    if (std::string_view(c.name).find(':') != std::string_view::npos) continue;  // no such name
#endif
    WriteBytes(Aircraft("F16.ini"),
               std::string("[AircraftData]\r\nAircraftDataFile=") + c.name + "\r\n");
    WriteBytes(m_root / c.file, "");
    // Files kept in earlier cases, such as shared.dat, are still there; taking the snapshot here
    // puts them on both sides of the comparison.
    Tree expected = Snapshot(m_root.path());
    if (c.deleted) expected.erase(c.file);
    Register();
    EXPECT_EQ(Snapshot(m_root.path()), expected) << c.name;
  }
}

TEST_F(Registration, LeavesTheAircraftAloneWhenItNamesNoReadableDataFile) {
  struct Case {
    const char* label;
    const char* settings;  // null: no settings file
    bool dataIsAFolder;
  };
  // Without the section or the key there is no name, so no data file is looked for. In the last
  // two cases there is a name, but f15.dat is missing and the folder f16.dat cannot be read as a
  // file.
  const Case cases[] = {
      {"no AircraftData section", "[Other]\r\nAircraftDataFile=f16.dat\r\n", false},
      {"no AircraftDataFile key", "[AircraftData]\r\nName=F16\r\n", false},
      {"the value error", "[AircraftData]\r\nAircraftDataFile=error\r\n", false},
      {"an empty value", "[AircraftData]\r\nAircraftDataFile=\r\n", false},
      {"a data file that does not exist", "[AircraftData]\r\nAircraftDataFile=f15.dat\r\n", false},
      {"a folder named like the data file", "[AircraftData]\r\nAircraftDataFile=f16.dat\r\n", true},
  };
  WriteBytes(List(), "[SoundList]\nSoundFile001=A\n");  // a save would rewrite it with CR LF
  for (const Case& c : cases) {
    std::filesystem::remove_all(Aircraft("f16.dat"));
    if (c.dataIsAFolder) {
      std::filesystem::create_directories(Aircraft("f16.dat"));
    } else {
      // The data file holds two new sounds, so reading it by mistake would show as a change to the
      // list.
      WriteBytes(Aircraft("f16.dat"), Sounds("Engine", "Burner"));
    }
    WriteBytes(Aircraft("F16.ini"), c.settings);
    const Tree before = Snapshot(m_root.path());
    Register();
    EXPECT_EQ(Snapshot(m_root.path()), before) << c.label;
  }
}

TEST_F(Registration, AMissingSettingsFileIsCreatedEmptyAndNothingElseHappens) {
  WriteBytes(List(), ListOf({"A"}));
  // These sounds must not reach the list, because no settings file names mig.dat.
  WriteBytes(m_root / "Objects/Aircraft/Mig-29.old/mig.dat", Sounds("Engine", "Burner"));
  Tree expected = Snapshot(m_root.path());
  // The ending .ini is added to the whole folder name; .old is not taken for an extension and
  // replaced.
  expected["Objects/Aircraft/Mig-29.old/Mig-29.old.ini"] = "";
  Register("Mig-29.old");
  EXPECT_EQ(Snapshot(m_root.path()), expected);
}

TEST_F(Registration, ASoundListThatCannotBeReadWhollyIsNeverSaved) {
  struct Case {
    const char* label;
    const char* list;  // null: a folder named like the sound list
    bool flightFolder;
  };
  // The tree must stay the same in each case, so the run may neither make a missing flight folder
  // nor replace the folder that has the list's name. The last two lists break off before a line is
  // complete and must keep their bytes as they are.
  const Case cases[] = {
      {"no flight folder", "", false},
      {"a folder named like the sound list", nullptr, true},
      {"the list ends inside a header", "[SoundList]\r\nSoundFile001=A\r\n[Unfinished", true},
      {"the list ends in a lone CR", "[SoundList]\r\nSoundFile001=A\r", true},
  };
  // Two new sounds give the run something to save, so an unchanged tree shows that the save was
  // held back.
  WriteBytes(Aircraft("f16.dat"), Sounds("Engine", "Burner"));
  for (const Case& c : cases) {
    std::filesystem::remove_all(m_root / "flight");
    if (c.flightFolder) std::filesystem::create_directories(m_root / "flight");
    if (c.list == nullptr) {
      std::filesystem::create_directories(List());
    } else if (c.flightFolder) {
      WriteBytes(List(), c.list);
    }
    const Tree before = Snapshot(m_root.path());
    Register();
    EXPECT_EQ(Snapshot(m_root.path()), before) << c.label;
  }
}

TEST_F(Registration, TheListIsFoundWhateverTheLetterCaseOfItsPath) {
  // As restored from the catalog: SOUNDLIST.INI; the folder as the player's system named it.
  std::filesystem::remove_all(m_root / "flight");
  // The fixture made flight in lower case, so that folder had to go first; otherwise it would keep
  // its name, or stand beside Flight where the file system tells case apart.
  WriteBytes(m_root / "Flight/SOUNDLIST.INI", ListOf({"A"}));
  WriteBytes(Aircraft("f16.dat"), Sounds("Engine", "Burner"));
  Register();
  EXPECT_EQ(ReadBytes(m_root / "Flight/SOUNDLIST.INI"),
            ListOf({"A", "Engine", "Burner"}) + Defaults("Engine") + Defaults("Burner"));
  // Where case counts, a run that wrote to its own spelling of the path would leave a second
  // folder, flight, beside this one.
  EXPECT_EQ(Snapshot(m_root.path()).count("Flight"), 1u);
  EXPECT_EQ(Snapshot(m_root.path()).count("flight"), 0u);
}

// Runs with a double-byte code page only (Wine with code page 932).
class RegistrationDoubleByte : public Registration {
 protected:
  void SetUp() override {
    // 0x95 is the first byte of the character that the test below uses. A skip in SetUp keeps the
    // test body from running.
    if (!platform::IsLeadByte(0x95)) GTEST_SKIP() << "the code page is not double-byte";
  }
};

TEST_F(RegistrationDoubleByte, AFolderNameEndingInABackslashByteKeepsIt) {
  // The kanji 0x95 0x5C ends in a backslash byte, which is part of the folder's name.
  const std::filesystem::path folder =
      m_root / "Objects/Aircraft" / std::filesystem::path(u8"\u8868");
  // The settings file is named after the folder, so it is found only if the folder's name comes
  // out whole.
  WriteBytes(folder / std::filesystem::path(u8"\u8868.ini"),
             "[AircraftData]\r\nAircraftDataFile=k.dat\r\n");
  WriteBytes(folder / "k.dat", Sounds("Kanji", ""));
  WriteBytes(List(), "");
  // After the separator come the character's two bytes and the closing backslash, so the text ends
  // in two 0x5C bytes of different meaning. FolderName steps by character: the length 2 at 0x95
  // copies both bytes, and the lone backslash after them is dropped. Going byte by byte would
  // leave 0x95 alone as the name, and the settings file would be missed.
  RegisterAlone(ProductPath(m_root / "Objects/Aircraft") + "\\\x95\x5C\\");
  EXPECT_EQ(ReadBytes(List()), ListOf({"Kanji"}) + Defaults("Kanji"));
}

}  // namespace
