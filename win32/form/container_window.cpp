/*
 * Gives the form its pages and panels and carries notifications up towards the form's window.
 * CreateContainer makes a window whose frame kind lies in its user data, where ContainerProc reads
 * it when painting. ForwardChildNotifications lays ForwardingProc over an existing control and
 * keeps the control's own procedure in a window property. Both procedures send notifications to
 * their parent, so a message from a nested control climbs one level at a time.
 */
#include "win32/form/container_window.h"

#include <commctrl.h>

namespace zembrit::win32::form {

namespace {

constexpr const char* kOriginalProcProperty = "ZembritOriginalProc";

bool IsChildNotification(UINT message) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_DRAWITEM:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsChildNotification(message)) {
        // The parent's result goes back to the control, because the WM_CTLCOLOR messages return
        // the brush to draw with.
        return SendMessageA(GetParent(window), message, wParam, lParam);
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT rect;
        GetClientRect(window, &rect);
        FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
        const auto frame = static_cast<ContainerFrame>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (frame == ContainerFrame::Raised) {
            DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
        } else if (frame == ContainerFrame::Plain) {
            FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        }
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        // Reports the background as erased, since WM_PAINT fills the whole client area; erasing
        // here as well would only add flicker.
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ForwardingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetPropA(window, kOriginalProcProperty));
    // The control makes no child windows of its own that notify it: every
    // notification comes from a page and belongs to the form.
    if (IsChildNotification(message)) {
        return SendMessageA(GetParent(window), message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // This is the last message a window gets: the property must be removed before the window
        // is gone, while the pointer read above still serves the final call.
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropA(window, kOriginalProcProperty);
    }
    return CallWindowProcA(original, window, message, wParam, lParam);
}

} // namespace

void RegisterContainerClass(HINSTANCE instance) {
    WNDCLASSA existing;
    if (GetClassInfoA(instance, kContainerClass, &existing)) {
        return;
    }
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ContainerProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kContainerClass;
    RegisterClassA(&windowClass);
}

HWND CreateContainer(HWND parent, int id, int x, int y, int width, int height, ContainerFrame frame,
                     HINSTANCE instance) {
    HWND window =
        CreateWindowExA(WS_EX_CONTROLPARENT, kContainerClass, "",
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, static_cast<LONG_PTR>(frame));
    return window;
}

void ForwardChildNotifications(HWND control) {
    const auto original = GetWindowLongPtrA(control, GWLP_WNDPROC);
    // The property is set before the procedure is swapped, because ForwardingProc looks up the
    // original from its first message on.
    SetPropA(control, kOriginalProcProperty, reinterpret_cast<HANDLE>(original));
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ForwardingProc));
}

} // namespace zembrit::win32::form
