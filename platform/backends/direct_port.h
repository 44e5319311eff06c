// The port reached with the processor's port instructions (IN and OUT on x86).
//
// Permission is taken once, when the backend is made, for the registers at
// `base` (three, or the one of an ECR): on Linux with ioperm, on Windows by the port-access driver
// that EnableNTPortAccess opens (nothing to ask here). When that fails the backend keeps the error,
// and every access raises EPortAccess with it; no port instruction ever runs without permission. On
// Windows, where the driver may be opened at any time, each instruction is guarded instead: a
// refused one raises EPortAccess (platform/backends/guarded_port_instructions.h). Linux grants the
// permission to the thread that asked, so an access from another thread is refused too. Off x86 the
// backend is always refused.
#pragma once

#include "platform/ports/port_permission.h"

#include <cstdint>
#include <string>
#include <thread>

namespace zembrit::platform {

class DirectPort : public PermittedPort {
public:
    explicit DirectPort(std::uint16_t base, unsigned registers = kPortRegisters);
    ~DirectPort() override;

    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;

private:
    void Check(std::uint16_t address) const;

    std::thread::id owner_;
};

} // namespace zembrit::platform
