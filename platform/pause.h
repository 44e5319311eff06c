// The fixed pauses of the command protocol. On Windows a pause is one call of
// Sleep; elsewhere a real sleep of the same length. Tests replace the pause
// with a recorder, so a suite never sleeps and can still check each pause.
#pragma once

#include <cstdint>
#include <functional>

namespace zembrit::platform {

using PauseHandler = std::function<void(std::uint32_t milliseconds)>;

void Pause(std::uint32_t milliseconds);

// Replaces the pause; an empty handler restores the real one. Returns the
// handler that was in place.
PauseHandler SetPauseHandler(PauseHandler handler);

// Replaces the pause for the lifetime of the guard.
class ScopedPauseHandler {
public:
    explicit ScopedPauseHandler(PauseHandler handler)
        : previous_(SetPauseHandler(std::move(handler))) {}
    ScopedPauseHandler(const ScopedPauseHandler&) = delete;
    ScopedPauseHandler& operator=(const ScopedPauseHandler&) = delete;
    ~ScopedPauseHandler() { SetPauseHandler(std::move(previous_)); }

private:
    PauseHandler previous_;
};

} // namespace zembrit::platform
