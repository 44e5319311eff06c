/*
 * Keeps the process's current port and the configured base in plain static state without locks,
 * and lets a ScopedPort swap the port for its lifetime.
 */
#include "platform/port.h"

#include "platform/exception.h"

#include <utility>

namespace zembrit::platform {

namespace {
std::unique_ptr<Port>& Installed() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static std::unique_ptr<Port> port;
    return port;
}
std::uint16_t g_base = 888;
} // namespace

std::unique_ptr<Port> InstallPort(std::unique_ptr<Port> port) {
    // The caller owns the port replaced; dropping the result destroys it.
    return std::exchange(Installed(), std::move(port));
}

Port& CurrentPort() {
    auto& port = Installed();
    if (!port) {
        throw Exception("No port has been selected");
    }
    return *port;
}

std::uint16_t ConfiguredPortBase() {
    return g_base;
}
void SetConfiguredPortBase(std::uint16_t base) {
    g_base = base;
}

ScopedPort::ScopedPort(std::unique_ptr<Port> port)
    : previous_(InstallPort(std::move(port))), previousBase_(g_base) {}

ScopedPort::~ScopedPort() {
    InstallPort(std::move(previous_));
    g_base = previousBase_;
}

} // namespace zembrit::platform
