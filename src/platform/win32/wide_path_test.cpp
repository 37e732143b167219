// Paths in UTF-16 and in the system's long form, as the saves and the installation lock hand
// them to the system.
#include "win32/wide_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

using platform::FinalWidePath;
using platform::LongWidePath;
using platform::WidePath;
using testing_support::ProductPath;
using testing_support::TempDir;

TEST(WidePath, TextsAndPathsInUtf16) {
  std::wstring wide = L"left over";
  EXPECT_TRUE(platform::WideText("F16 Engine.wav", wide));
  EXPECT_EQ(wide, L"F16 Engine.wav");
  EXPECT_TRUE(platform::WideText("", wide));
  EXPECT_TRUE(wide.empty());
  EXPECT_EQ(WidePath("C:\\Flight\\SoundList.ini"), L"C:\\Flight\\SoundList.ini");
  EXPECT_TRUE(WidePath("").empty());
}

// Every spelling the system reads as one path has one long form.
TEST(WidePath, TheLongFormIsTheNormalisedAbsolutePath) {
  TempDir dir;
  const std::string base = ProductPath(dir.path());
  const std::wstring expected = L"\\\\?\\" + WidePath(base) + L"\\flight\\soundlist.ini";
  for (const std::string& spelled :
       {base + "\\flight\\soundlist.ini", base + "/flight/soundlist.ini",
        base + "\\.\\aircraft\\..\\flight\\\\soundlist.ini", base + "\\flight\\soundlist.ini. ."}) {
    EXPECT_EQ(LongWidePath(spelled), expected) << spelled;
  }
  EXPECT_EQ(LongWidePath("soundlist.ini"),
            L"\\\\?\\" + std::filesystem::current_path().wstring() + L"\\soundlist.ini");
  EXPECT_EQ(LongWidePath("\\\\server\\share\\flight\\soundlist.ini"),
            L"\\\\?\\UNC\\server\\share\\flight\\soundlist.ini");
  // The long form is taken as written: one given in it stays as it is.
  EXPECT_EQ(LongWidePath("\\\\?\\C:\\flight\\.\\x"), L"\\\\?\\C:\\flight\\.\\x");
  EXPECT_TRUE(LongWidePath("\\\\.\\COM1").empty());
  EXPECT_TRUE(LongWidePath("").empty());
}

TEST(WidePath, TheFinalPathIsTheOneTheSystemKeeps) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Game/Flight");
  const std::string base = ProductPath(dir.path());
  const std::wstring final = FinalWidePath(LongWidePath(base + "\\Game\\Flight"));
  ASSERT_FALSE(final.empty());
  EXPECT_EQ(final.rfind(L"\\\\?\\", 0), 0u) << "not in long form";
  EXPECT_EQ(final.substr(final.size() - 12), L"\\Game\\Flight");
  for (const std::string& spelled : {base + "\\GAME\\flight", base + "/game/./Flight/"}) {
    EXPECT_EQ(FinalWidePath(WidePath(spelled)), final) << spelled;
  }
  EXPECT_TRUE(FinalWidePath(WidePath(base + "\\Game\\Missing")).empty());
  EXPECT_TRUE(FinalWidePath(L"").empty());
}

}  // namespace
