// How a failed command reaches the user: an error box with the message and a
// full stop, the error icon, one OK button and the application title.
#pragma once

#include "window/form_texts.h"

#include <windows.h>

#include <functional>
#include <string>

namespace zembrit::win32 {

// The application's title: the caption of every error box.
using window::kApplicationTitle;

// Shows a box text to the user. The window holds one; tests install a
// recorder in place of the modal box.
using ErrorReporter = std::function<void(HWND parent, const std::string& text)>;

// The modal message box: caption kApplicationTitle, error icon, OK. The text
// is 8-bit: UTF-8 where it is valid UTF-8, else the ANSI code page.
void ShowErrorBox(HWND parent, const std::string& text);

// The same box for a message of the start-up, before any window exists.
void ShowMessageBox(const std::string& text, UINT icon);

} // namespace zembrit::win32
