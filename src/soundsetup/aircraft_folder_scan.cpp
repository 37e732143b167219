#include "app/sound_setup_app.h"

void CSoundSetupApp::ScanAircraftFolders() {}
