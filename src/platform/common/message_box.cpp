/*
 * Shows a message box captioned with the running application's title, first adding the exclamation
 * icon to four of the button sets when the caller names no icon.
 */
#include "platform/message_box.h"

#include "platform/win_app.h"

unsigned CompleteMessageBoxType(unsigned type) {
  // MB_YESNO alone, 0x04, becomes 0x34.
  if ((type & MB_ICONMASK) == 0) {
    switch (type & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
      case MB_YESNO:
      case MB_YESNOCANCEL:
        type |= MB_ICONEXCLAMATION;
        break;
      default:
        break;
    }
  }
  return type;
}

int AfxMessageBox(const char* text, unsigned type, unsigned /*helpId*/) {
  const CWinApp* app = AfxGetApp();
  const std::string caption = app != nullptr ? app->GetAppTitle() : std::string();
  return platform::ShowMessageBox(caption, text != nullptr ? text : "",
                                  CompleteMessageBoxType(type));
}
