// GetTickCount64 for the run-time libraries on Windows XP.
//
// MinGW-w64's thread library (winpthreads, linked statically) measures its
// timed waits with GetTickCount64, which Windows XP's kernel32.dll lacks: a
// program that imports it does not load there. This file defines the import
// pointer that the library calls through, so the linker takes it from here
// instead of from kernel32.dll. It calls the system's GetTickCount64 where
// there is one (Vista and later) and on XP extends GetTickCount's 32-bit
// count, which wraps every 49.7 days, by counting the wraps.
#include <windows.h>

namespace {

using TickCount64Function = ULONGLONG(WINAPI*)();

ULONGLONG WINAPI ExtendedTickCount() {
    // High 32 bits: the wraps seen; low 32 bits: the last count seen.
    static volatile LONGLONG state = 0;
    LONGLONG seen = InterlockedCompareExchange64(&state, 0, 0);
    for (;;) {
        const DWORD now = GetTickCount();
        LONGLONG wraps = seen >> 32;
        if (now < static_cast<DWORD>(seen)) {
            ++wraps;
        }
        const LONGLONG next = (wraps << 32) | now;
        const LONGLONG before = InterlockedCompareExchange64(&state, next, seen);
        if (before == seen) {
            return static_cast<ULONGLONG>(next);
        }
        seen = before;
    }
}

ULONGLONG WINAPI FirstTickCount64();

TickCount64Function chosen = FirstTickCount64;

ULONGLONG WINAPI FirstTickCount64() {
    TickCount64Function system = reinterpret_cast<TickCount64Function>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
    chosen = system != nullptr ? system : ExtendedTickCount;
    return chosen();
}

ULONGLONG WINAPI TickCount64() {
    return chosen();
}

} // namespace

// The import pointer, under the name the linker looks for (i686 decoration).
extern "C" TickCount64Function zembrit_imp_GetTickCount64 __asm__("__imp__GetTickCount64@0");
extern "C" TickCount64Function zembrit_imp_GetTickCount64 = TickCount64;
