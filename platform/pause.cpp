/*
 * Holds the calling thread for about the given milliseconds, through Sleep on Windows and
 * sleep_for elsewhere.
 */
#include "platform/pause.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#include <thread>
#endif

namespace zembrit::platform {

void SystemPause(std::uint32_t milliseconds) {
#ifdef _WIN32
    Sleep(milliseconds);
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
#endif
}

} // namespace zembrit::platform
