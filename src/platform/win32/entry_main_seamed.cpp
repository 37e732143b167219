// The entry point of the program that the whole-program tests under Wine build beside the
// player's: the same program, but for its test seams, which it arms from the environment. Wine
// gives every program the system's full rights and enforces none of its own, so only the seams
// can show a run that the system refuses. The player's program reads no environment at all.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>

#include "platform/fault_injection.h"
#include "platform/win_app.h"
#include "win32/answered_mark.h"

namespace {

// The variable is taken out of the environment at once, so that the copy a run starts with the
// system's full rights runs unarmed. An arming can only make changes fail or the program look
// less privileged.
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

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR commandLine,
                   int /*show*/) {
  ArmTestSeams();
  return AfxRunApplication({}, platform::IsAnsweredMark(commandLine != nullptr ? commandLine : ""));
}
