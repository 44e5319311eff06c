// The window's message loop: the form's shortcuts first (the form answers
// kShortcutKeyMessage); Tab and Shift+Tab move the focus in the form's tab
// order and Enter presses the focused button (the form answers
// kDialogKeyMessage); the arrow keys work as in a dialog; every other message
// goes to its window.
#pragma once

#include <windows.h>

namespace zembrit::win32 {

// Sent to the form with a Tab or Enter key's message in lParam; a form that
// dealt with the key itself answers TRUE.
inline constexpr UINT kDialogKeyMessage = WM_APP + 1;

// Sent to the form with every key message (down and up) of its windows in
// lParam, before any other handling; a form that took the key as a shortcut
// answers TRUE, and the key goes no further.
inline constexpr UINT kShortcutKeyMessage = WM_APP + 2;

// Hands one message to the form's shortcuts, its dialog navigation or to its
// window.
void DeliverMessage(HWND form, MSG& message);

// Runs the thread's messages until WM_QUIT; returns its code.
int RunMessageLoop(HWND form);

// Runs the messages waiting now, without waiting for more (tests).
void PumpWaitingMessages(HWND form);

} // namespace zembrit::win32
