// The window's message loop: Tab and Shift+Tab move the focus in the form's
// tab order (the form answers kTabKeyMessage); the arrow keys and Enter work
// as in a dialog; every other message goes to its window.
#pragma once

#include <windows.h>

namespace zembrit::win32 {

// Sent to the form with a Tab key's message in lParam; a form that moved the
// focus itself answers TRUE.
inline constexpr UINT kTabKeyMessage = WM_APP + 1;

// Hands one message to the form's dialog navigation or to its window.
void DeliverMessage(HWND form, MSG& message);

// Runs the thread's messages until WM_QUIT; returns its code.
int RunMessageLoop(HWND form);

// Runs the messages waiting now, without waiting for more (tests).
void PumpWaitingMessages(HWND form);

} // namespace zembrit::win32
