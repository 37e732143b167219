#include "app/sound_setup_app.h"

#include "platform/message_box.h"

// The line breaks are LF then CR, as the game's own tools wrote them.
const char kConfirmationText[] =
    "You are about to modify the file:\"\\flight\\soundlist.ini\".\n\r"
    " Please make a backup before !\n\r"
    " Click on \"NO\" to stop.";
const char kCompletionText[] = "Sounds configuration is done...";

CSoundSetupApp::CSoundSetupApp() : CWinApp(nullptr) {}

CSoundSetupApp::~CSoundSetupApp() = default;

bool CSoundSetupApp::InitInstance() {
  RunConfiguration();
  return false;
}

void CSoundSetupApp::RunConfiguration() {
  if (AfxMessageBox(kConfirmationText, MB_YESNO, 0) != IDYES) return;
  ProvisionSoundList();
  ScanAircraftFolders();
  AfxMessageBox(kCompletionText, MB_ICONINFORMATION, 0);
}
