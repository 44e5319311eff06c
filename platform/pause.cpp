#include "platform/pause.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#include <thread>
#endif

namespace zembrit::platform {

namespace {
PauseHandler& Handler() {
    static PauseHandler handler;
    return handler;
}

void SystemPause(std::uint32_t milliseconds) {
#ifdef _WIN32
    Sleep(milliseconds);
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
#endif
}
} // namespace

void Pause(std::uint32_t milliseconds) {
    if (auto& handler = Handler()) {
        handler(milliseconds);
    } else {
        SystemPause(milliseconds);
    }
}

PauseHandler SetPauseHandler(PauseHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

} // namespace zembrit::platform
