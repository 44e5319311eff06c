// The window class of the form's pages and panels: a plain face in the
// dialog colour that passes its controls' notifications (commands, notices,
// colour requests) on to its parent, so that the form's window procedure
// sees them all. A raised panel draws a one-pixel bevel, a plain one a
// one-pixel frame.
#pragma once

#include <windows.h>

namespace zembrit::win32::form {

inline constexpr const char* kContainerClass = "ZembritContainer";

enum class ContainerFrame { None, Raised, Plain };

// Registers the class once per process.
void RegisterContainerClass(HINSTANCE instance);

// Creates a container; it takes part in dialog navigation through its
// controls (WS_EX_CONTROLPARENT).
HWND CreateContainer(HWND parent, int id, int x, int y, int width, int height, ContainerFrame frame,
                     HINSTANCE instance);

// Makes a control of a common-controls class pass its children's
// notifications on to its own parent (the tab control holds the pages). The
// control's user data (GWLP_USERDATA) is then the forwarding's own.
void ForwardChildNotifications(HWND control);

} // namespace zembrit::win32::form
