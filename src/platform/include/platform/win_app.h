#pragma once

#include <string>
#include <string_view>

#include "platform/object.h"

// The application class. Exactly one instance exists per process: a static object that registers
// itself on construction. The platform's start-up (main on POSIX, WinMain on Windows) derives the
// title from the executable's name unless one was given, calls InitInstance and then ExitInstance,
// whatever InitInstance returned; the process then ends with exit code 0. There is no message loop.
class CWinApp : public CObject {
 public:
  // appName: the title to show; null lets the start-up derive it from the executable's name.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  virtual bool InitInstance();
  // Writes no settings of any kind; returns 0.
  virtual int ExitInstance();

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
};

// The registered application object, or null before it is constructed.
CWinApp* AfxGetApp();

// The title for an executable at modulePath: its file name without its extension. Everything up to
// the last "\", "/" or ":" is dropped, and the file name is cut at its last ".".
std::string DeriveAppTitle(std::string_view modulePath);

// The start-up shared by both entry points. Returns the process exit code, always 0.
int AfxRunApplication();
