#pragma once

#include <signal.h>

// A save that a signal interrupts leaves no temporary file behind: the file being written beside
// the target is removed, then the signal ends the program as it would have without the tool.
namespace platform::posix {

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary file of the save in progress, then take
// their default action (the program ends as killed by that signal). A signal that the program was
// started with ignored stays ignored. Called once at start-up.
void RemoveSaveTemporaryOnSignals();

// Holds SIGINT, SIGTERM and SIGHUP back for the life of the object, so that a temporary file is
// created and named as the save's in one step; a signal that came in the meantime arrives when
// the object goes.
class SignalsHeldBack {
 public:
  SignalsHeldBack();
  ~SignalsHeldBack();
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t m_previous;
};

// Names the temporary file of the save in progress: name in the folder open as folder, or none
// (null). REQUIRES: name stays valid and folder open until the next call.
void SetSaveTemporary(int folder, const char* name);

}  // namespace platform::posix
