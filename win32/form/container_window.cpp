#include "win32/form/container_window.h"

#include <commctrl.h>

namespace zembrit::win32::form {

namespace {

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

// The control's own window procedure is kept in its user data, which the
// common controls leave to the program: read with every message, it costs no
// trip to the window server, as a window property would under Wine.
WNDPROC OriginalProc(HWND window) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK ForwardingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC original = OriginalProc(window);
    // The control makes no child windows of its own that notify it: every
    // notification comes from a page and belongs to the form.
    if (IsChildNotification(message)) {
        return SendMessageA(GetParent(window), message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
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
    const LONG_PTR original = GetWindowLongPtrA(control, GWLP_WNDPROC);
    SetWindowLongPtrA(control, GWLP_USERDATA, original);
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ForwardingProc));
}

} // namespace zembrit::win32::form
