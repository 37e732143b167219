#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/object.h"

// The application class. Exactly one instance exists per process: a static object that registers
// itself on construction. The platform's start-up (main on POSIX, WinMain on Windows) derives the
// title from the executable's name unless one was given, hands the application its command line,
// calls InitInstance and then ExitInstance, whatever InitInstance returned; the process then ends
// with the exit code that ExitInstance returns. There is no message loop.
class CWinApp : public CObject {
 public:
  // appName: the title to show; null lets the start-up derive it from the executable's name.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  virtual bool InitInstance();
  // Writes no settings of any kind; returns the exit code set by SetExitCode, 0 unless one was set.
  virtual int ExitInstance();

  // The process's exit code, as ExitInstance gives it.
  void SetExitCode(int code) { m_exitCode = code; }

  // The arguments that followed the program's name on its command line, as the start-up handed
  // them over. Always empty on Windows: the Windows program reads no option.
  const std::vector<std::string>& GetArguments() const { return m_arguments; }
  void SetArguments(std::vector<std::string> arguments) { m_arguments = std::move(arguments); }

  // True in the copy that a run started with the system's full rights after the player's Yes
  // (platform/elevation.h): the one word that the Windows program reads, the mark of that Yes,
  // was its whole command line. Never on POSIX.
  bool WasStartedAnswered() const { return m_startedAnswered; }
  void SetStartedAnswered(bool answered) { m_startedAnswered = answered; }

  // The caption of every message box.
  const std::string& GetAppTitle() const { return m_title; }
  void SetAppTitle(std::string title) {
    m_title = std::move(title);
    m_hasTitle = true;
  }
  // True once a title was given, at construction or by SetAppTitle.
  bool HasAppTitle() const { return m_hasTitle; }

 private:
  std::string m_title;
  bool m_hasTitle = false;
  std::vector<std::string> m_arguments;
  bool m_startedAnswered = false;
  int m_exitCode = 0;
};

// The registered application object, or null before it is constructed.
CWinApp* AfxGetApp();

// The title for an executable at modulePath: its file name without its extension. Everything up to
// the last "\", "/" or ":" is dropped, and the file name is cut at its last ".".
std::string DeriveAppTitle(std::string_view modulePath);

// The start-up shared by both entry points: arguments are the command line's words after the
// program's name (none on Windows); answered, whether the command line was the mark of the
// player's Yes (WasStartedAnswered; only on Windows). Returns the process exit code:
// ExitInstance's result, 0 when there is no application object.
int AfxRunApplication(std::vector<std::string> arguments = {}, bool answered = false);
