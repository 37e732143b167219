/*
 * Checks how a title is cut from a module path, how a message box type gets its icon, and how
 * AfxRunApplication drives an application object. The start-up test replaces the module path and
 * lets a recording application append each hook call to one string, so a single comparison covers
 * the title, the arguments and the order of calls.
 */
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/win_app.h"
#include "support/module_path_override.h"

namespace {

// The name starts after the last backslash, slash or colon, and only its last dot cuts, so
// "My.Tool.exe" keeps "My.Tool".
TEST(AppTitle, IsTheExecutablesNameWithoutItsExtension) {
  struct Case {
    const char* module;
    const char* title;
  } cases[] = {
      {"C:\\Games\\Sim\\setup.exe", "setup"},
      {"C:\\Games\\Sim\\soundsetup.exe", "soundsetup"},
      {"\\\\server\\share\\My.Tool.exe", "My.Tool"},
      {"D:/mixed/slashes/Hangar.EXE", "Hangar"},
      {"C:setup.exe", "setup"},
      {"\\home\\u\\sim.d\\soundsetup", "soundsetup"},  // a dot in a folder name cuts nothing
      {"soundsetup", "soundsetup"},
  };
  for (const Case& c : cases) EXPECT_EQ(DeriveAppTitle(c.module), c.title) << c.module;
}

// Expected values are plain numbers, so a wrong constant fails here too: 0x04 with icon 0x30 is
// 0x34.
TEST(MessageBoxType, GetsTheExclamationIconWhenItNamesNone) {
  struct Case {
    unsigned asked;
    unsigned shown;
  } cases[] = {
      {MB_YESNO, 0x34},
      {MB_OK, 0x30},
      {MB_OKCANCEL, 0x31},
      {MB_YESNOCANCEL, 0x33},
      {MB_ABORTRETRYIGNORE, 0x02},  // other button sets stay without an icon
      {MB_RETRYCANCEL, 0x05},
      {MB_ICONINFORMATION, 0x40},  // an icon already named stays
      {MB_YESNO | MB_ICONQUESTION, 0x24},
  };
  for (const Case& c : cases) EXPECT_EQ(CompleteMessageBoxType(c.asked), c.shown) << c.asked;
}

class RecordingApp : public CWinApp {
 public:
  explicit RecordingApp(const char* name = nullptr, bool initResult = false, int exitCode = -1)
      : CWinApp(name), m_initResult(initResult), m_exitCode(exitCode) {}
  bool InitInstance() override {
    calls += "init(" + GetAppTitle();
    for (const std::string& argument : GetArguments()) calls += " " + argument;
    calls += ")";
    // The default of -1 leaves the base class's exit code untouched, which the runs below see as
    // 0.
    if (m_exitCode >= 0) SetExitCode(m_exitCode);
    return m_initResult;
  }
  int ExitInstance() override {
    calls += " exit";
    return CWinApp::ExitInstance();
  }
  std::string calls;

 private:
  bool m_initResult;
  int m_exitCode;
};

TEST(StartUp, DerivesTheTitleRunsInitInstanceThenExitInstanceAndEndsWithItsCode) {
  const testing_support::ModulePathOverride module("C:\\Games\\Sim\\Hangar.exe");
  {
    RecordingApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_FALSE(app.HasAppTitle());
    EXPECT_EQ(AfxRunApplication(), 0);
    EXPECT_EQ(app.calls, "init(Hangar) exit");
    EXPECT_TRUE(app.HasAppTitle());
  }
  // The destructor clears the global pointer, so each block's application must be gone before the
  // next registers itself.
  EXPECT_EQ(AfxGetApp(), nullptr);
  {
    // A name given to the constructor counts as a title, so Hangar from the replaced path is not
    // used.
    RecordingApp named("Given");
    EXPECT_TRUE(named.HasAppTitle());
    EXPECT_EQ(AfxRunApplication(), 0);
    EXPECT_EQ(named.calls, "init(Given) exit");
  }
  {
    // There is no message loop to run: an InitInstance that asks for one still ends the run.
    RecordingApp waiting("Given", true);
    EXPECT_EQ(AfxRunApplication(), 0);
    EXPECT_EQ(waiting.calls, "init(Given) exit");
  }
  {
    // The application sees its arguments, in order, and chooses the exit code.
    RecordingApp told("Given", false, 2);
    EXPECT_EQ(AfxRunApplication({"-C", "x y", "--", "-"}), 2);
    EXPECT_EQ(told.calls, "init(Given -C x y -- -) exit");
  }
}

}  // namespace
