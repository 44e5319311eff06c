// Shows the wait cursor for the life of the guard: a command blocks the
// window while it talks to the remote unit, and no message reaches the
// window meanwhile to set another cursor.
#pragma once

#include <windows.h>

namespace zembrit::win32 {

class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { SetCursor(previous_); }

private:
    HCURSOR previous_;
};

} // namespace zembrit::win32
