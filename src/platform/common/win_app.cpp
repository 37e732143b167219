#include "platform/win_app.h"

#include <utility>

#include "common/process.h"
#include "platform/module_path.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(const char* appName) {
  if (appName != nullptr) {
    m_title = appName;
    m_hasTitle = true;
  }
  g_app = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

bool CWinApp::InitInstance() { return true; }

int CWinApp::ExitInstance() { return m_exitCode; }

CWinApp* AfxGetApp() { return g_app; }

std::string DeriveAppTitle(std::string_view modulePath) {
  std::size_t nameStart = modulePath.find_last_of("\\/:");
  std::string_view name =
      nameStart == std::string_view::npos ? modulePath : modulePath.substr(nameStart + 1);
  // The cut at the last "." looks at the file name only: a dot in a folder name must not cut the
  // path of an executable that has no extension (usual on POSIX).
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

int AfxRunApplication(std::vector<std::string> arguments, bool answered) {
  platform::PrepareProcess();
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 0;
  if (!app->HasAppTitle()) app->SetAppTitle(DeriveAppTitle(platform::ModuleFilePath()));
  app->SetArguments(std::move(arguments));
  app->SetStartedAnswered(answered);
  // There is no message loop: whatever InitInstance returns, the application exits here.
  app->InitInstance();
  return app->ExitInstance();
}
