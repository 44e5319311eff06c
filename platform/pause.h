// The fixed pauses of the command protocol. On Windows a pause is one call of
// Sleep; elsewhere a real sleep of the same length. The machine
// (platform/machine.h) holds the pause in use, so that tests can record it
// instead of sleeping.
#pragma once

#include <cstdint>
#include <functional>

namespace zembrit::platform {

using PauseHandler = std::function<void(std::uint32_t milliseconds)>;

// The system's pause: Sleep on Windows, a sleep of the thread elsewhere.
void SystemPause(std::uint32_t milliseconds);

} // namespace zembrit::platform
