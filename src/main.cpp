#include "app/sound_setup_app.h"

// The one application object; the platform's start-up finds it and runs it.
CSoundSetupApp theApp;
