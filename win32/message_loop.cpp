/*
 * Both loops pass each message to DeliverMessage, which offers it to the form step by step and
 * stops at the first taker, so the order of its tests matters.
 */
#include "win32/message_loop.h"

#include "app/exit_status.h"

namespace zembrit::win32 {

void DeliverMessage(HWND form, MSG& message) {
    const bool key = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN ||
                     message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    if (form != nullptr && key && (message.hwnd == form || IsChild(form, message.hwnd)) &&
        SendMessageA(form, kShortcutKeyMessage, 0, reinterpret_cast<LPARAM>(&message)) != 0) {
        return;
    }
    // Comes before IsDialogMessageA, which would otherwise handle Tab and Enter itself.
    if (form != nullptr && message.message == WM_KEYDOWN &&
        (message.wParam == VK_TAB || message.wParam == VK_RETURN) && IsChild(form, message.hwnd) &&
        SendMessageA(form, kDialogKeyMessage, 0, reinterpret_cast<LPARAM>(&message)) != 0) {
        return;
    }
    // Answering a key above may have destroyed the form.
    if (form != nullptr && IsWindow(form) && IsDialogMessageA(form, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

int RunMessageLoop(HWND form) {
    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        // GetMessageA returns -1 on an error, which a plain truth test would take for a message.
        if (got == -1) {
            return kExitInternalError;
        }
        DeliverMessage(form, message);
    }
    return static_cast<int>(message.wParam);
}

void PumpWaitingMessages(HWND form) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PM_REMOVE took the quit off the queue; posting it again lets a later RunMessageLoop
            // end with the same code.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        DeliverMessage(form, message);
    }
}

} // namespace zembrit::win32
