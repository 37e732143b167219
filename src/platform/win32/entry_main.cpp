#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>

#include "platform/fault_injection.h"
#include "platform/win_app.h"
#include "win32/answered_mark.h"

namespace {

// The whole-program tests arm the platform's seams through the environment; the variable is
// taken out of it at once, so that the copy a run starts with the system's full rights runs
// unarmed. An arming can only make changes fail or the program look less privileged.
void ArmTestSeams() {
  const char* const name = platform::fault::kTestSeamsVariable;
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size == 0) return;
  std::string words(size, '\0');
  const DWORD length = GetEnvironmentVariableA(name, words.data(), size);
  SetEnvironmentVariableA(name, nullptr);
  if (length == 0 || length >= size) return;
  words.resize(length);
  platform::fault::ArmFromText(words);
}

}  // namespace

// The command line is read for one thing only: the mark with which a run hands itself on to its
// copy with the system's full rights. Any other command line is ignored.
int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR commandLine,
                   int /*show*/) {
  ArmTestSeams();
  return AfxRunApplication({}, platform::IsAnsweredMark(commandLine != nullptr ? commandLine : ""));
}
