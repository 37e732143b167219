#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paths/install_root.h"
#include "support/module_path_override.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ModulePathOverride;
using testing_support::ProductPath;
using testing_support::TempDir;

// The probe program that the build puts beside the test program.
std::string ProbePath() {
  std::vector<char> buffer(32768);
  const DWORD length =
      GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  std::string path(buffer.data(), length);
  return path.substr(0, path.find_last_of('\\') + 1) + "soundsetup_install_root_probe.exe";
}

std::string LongForm(const std::string& path) {
  std::vector<char> buffer(32768);
  const DWORD length =
      GetLongPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  return length == 0 || length >= buffer.size() ? path : std::string(buffer.data(), length);
}

// The 8.3 form of path, also of one longer than the ANSI calls take; empty when there is none.
std::string ShortForm(const std::string& path) {
  std::vector<wchar_t> wide(32768);
  const int wideLength =
      MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  if (wideLength <= 0) return std::string();
  std::wstring prefixed = L"\\\\?\\" + std::wstring(wide.data());
  std::vector<wchar_t> shortWide(32768);
  const DWORD length =
      GetShortPathNameW(prefixed.c_str(), shortWide.data(), static_cast<DWORD>(shortWide.size()));
  if (length == 0 || length >= shortWide.size()) return std::string();
  std::wstring result(shortWide.data(), length);
  if (result.rfind(L"\\\\?\\", 0) == 0) result.erase(0, 4);
  std::vector<char> narrow(65536);
  const int narrowLength =
      WideCharToMultiByte(CP_ACP, 0, result.c_str(), static_cast<int>(result.size()), narrow.data(),
                          static_cast<int>(narrow.size()), nullptr, nullptr);
  return narrowLength <= 0 ? std::string() : std::string(narrow.data(), narrowLength);
}

struct ProbeRun {
  bool started = false;
  std::string modulePath;  // as the system gave it to the probe
  std::string root;        // GetInstallRoot's result
};

// Starts the program at path (exactly that text, as a player's shortcut would) and reads what it
// prints.
ProbeRun RunProbe(const std::string& path) {
  ProbeRun run;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + path + "\"";
  run.started = CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &process) != FALSE;
  CloseHandle(writeEnd);
  std::string output;
  if (run.started) {
    char chunk[512];
    DWORD got = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
      output.append(chunk, got);
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  CloseHandle(readEnd);
  for (char& c : output) {
    if (c == '\r') c = '\n';
  }
  const std::size_t firstEnd = output.find('\n');
  if (firstEnd == std::string::npos) return run;
  run.modulePath = output.substr(0, firstEnd);
  const std::size_t rootStart = output.find_first_not_of('\n', firstEnd);
  if (rootStart != std::string::npos) {
    run.root = output.substr(rootStart, output.find('\n', rootStart) - rootStart);
  }
  return run;
}

// An installation folder with a long name, the probe copied into it under a long name.
class InstallRootWin32 : public testing::Test {
 protected:
  std::string InstallProbe(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::string copy = ProductPath(folder / "Sound Setup Probe.exe");
    EXPECT_TRUE(CopyFileA(ProbePath().c_str(), copy.c_str(), FALSE)) << ProbePath();
    return copy;
  }

  // Short paths below are looked up through this folder's own name: an 8.3 name of its own
  // keeps them from leading into another test's folder beside it.
  TempDir m_dir{TempDir::Naming::EightDotThree};
};

TEST_F(InstallRootWin32, AStartThroughTheShortPathGivesTheLongRoot) {
  const std::string program = InstallProbe(m_dir / "Combat Flight Simulator Installation");
  char shortPath[MAX_PATH];
  const DWORD length = GetShortPathNameA(program.c_str(), shortPath, MAX_PATH);
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
  if (std::string(shortPath, length) == program) {
    GTEST_SKIP() << "the system gives no 8.3 short names here: " << program;
  }
  const std::string expected =
      LongForm(ProductPath(m_dir.path())) + "\\Combat Flight Simulator Installation\\";
  const ProbeRun run = RunProbe(std::string(shortPath, length));
  ASSERT_TRUE(run.started) << shortPath << " error " << GetLastError();
  EXPECT_EQ(run.root, expected) << "started as " << shortPath << ", the probe saw its path as "
                                << run.modulePath;
  // Wine names a program started through its short path by its long path already; Windows gives
  // the short path as started. The product must turn that one into the long root as well.
  std::string root;
  {
    const ModulePathOverride module(shortPath);
    GetInstallRoot(root);
  }
  EXPECT_EQ(root, expected);
}

// Deeper than the 260 bytes of the classic buffers, the root is still the whole installation
// folder ending with a backslash: in long form where the system can give it, otherwise as the
// module path named it (Windows gives a program started through its short form that short path).
TEST_F(InstallRootWin32, ARootBeyondThePathLimitIsStillWhole) {
  std::filesystem::path folder = m_dir.path();
  while (ProductPath(folder).size() < 300) folder /= "Combat Flight Simulator Aircraft";
  const std::string program = ProductPath(folder / "soundsetup.exe");
  testing_support::WriteBytes(folder / "soundsetup.exe", "MZ");
  const std::string shortPath = ShortForm(program);
  ASSERT_FALSE(shortPath.empty()) << program;
  if (shortPath.size() >= MAX_PATH) {
    GTEST_SKIP() << "the system gives no 8.3 short names here: " << program;
  }

  for (const std::string& modulePath : {program, shortPath}) {
    std::string root;
    {
      const ModulePathOverride module(modulePath);
      GetInstallRoot(root);
    }
    const std::string asGiven = modulePath.substr(0, modulePath.rfind('\\') + 1);
    EXPECT_TRUE(root == ProductPath(folder) + "\\" || root == asGiven)
        << "neither the long form nor the folder as given: " << root;
  }
}

}  // namespace
