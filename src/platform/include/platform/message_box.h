#pragma once

#include <string>

// Message box types and results, with the values of the Windows API. Guarded so that a Windows
// source file that includes <windows.h> first keeps that header's macros.
#ifndef MB_OK
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_OKCANCEL = 0x01;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x02;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_YESNO = 0x04;
inline constexpr unsigned MB_RETRYCANCEL = 0x05;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_TYPEMASK = 0x0F;
inline constexpr unsigned MB_ICONMASK = 0xF0;
#endif
#ifndef IDOK
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
#endif

// Shows a modal box with the application's title as caption and blocks until it is closed.
// Returns the code of the button pressed; a box that cannot be shown returns 0.
int AfxMessageBox(const char* text, unsigned type = MB_OK, unsigned helpId = 0);

// The type actually shown: when the type names no icon and its buttons are OK, OK/Cancel, Yes/No
// or Yes/No/Cancel, the exclamation icon is added. MB_YESNO (4) is shown as 0x34.
unsigned CompleteMessageBoxType(unsigned type);

namespace platform {
// The system's own box (MessageBoxA on Windows, a terminal or desktop dialog on POSIX).
int ShowMessageBox(const std::string& caption, const char* text, unsigned type);
}  // namespace platform
